/*
 * Runs FileStore and DirectoryLock against real files in temporary directories and compares what
 * they report with exact texts. A typical test writes a file, reads it through a store so that the
 * store knows which file it saw, lets something change, then saves and looks at the bytes, the
 * links and the directory listing; a leftover temporary file shows up in that listing. Faults come
 * from subclasses that override writeSome or syncDirectory, since a full disk is hard to arrange.
 * Rules about owners need root and those about access lists need a file system that has them, so
 * these tests skip elsewhere. Locks are also tried across fork, where the kernel has to release
 * them.
 */
#include "system/file_store.h"

#include <acl/libacl.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/acl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <utility>

#include "system_test_util.h"

namespace duemark {
namespace {

using test::listing;
using test::readWhole;
using test::TempDir;
using test::writeWhole;

// The bytes in place before a save. They end in CR LF and a Ctrl-Z, so a failed save that touched
// even the last byte would show. They also differ in length from kNew.
const std::string kOld = "OLD, 1 , 1 , 2 , 2005 \r\n\x1a";
// Bytes a text stream could mangle: a NUL, Ctrl-Z in the middle, CR alone.
const std::string kNew = std::string("RNT, 450 , 3 , 1 , 1985 \r\n\0\x1a\rEND", 33);

// "saved", "saved: NOTE", "changed: MESSAGE" or "failed: MESSAGE".
std::string outcome(const SaveResult& result) {
  // A note can come with a save that worked, so it is shown as a part of success and not as an
  // error.
  if (result.result.ok()) return result.note.empty() ? "saved" : "saved: " + result.note;
  // The changed flag separates a refusal that asking again can lift from a failure that it cannot.
  return (result.changed ? "changed: " : "failed: ") + result.result.message();
}

// "ok", "missing" or "error".
std::string readStatus(const FileRead& read) {
  // The result is looked at before the missing flag: a file that cannot be read must not pass for
  // one that is not there.
  if (!read.result.ok()) return "error";
  return read.missing ? "missing" : "ok";
}

// What a call that can fail said: "ok", or its message.
std::string said(const Result& result) { return result.ok() ? "ok" : result.message(); }

// File times come from a clock that moves a tick (a few milliseconds) at a
// time: waits until a change made now gets a change time later than that of
// `path`, as any change made by hand would.
void waitForTheNextTick(const std::string& path) {
  // The loop compares for difference, not for order, and spins without sleeping. If the file was
  // stamped 10.004 s, it goes round while the coarse clock still says 10.004 and leaves at the
  // next value, say 10.008. A change made after that gets another stamp.
  struct stat info {};
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  for (timespec now{};;) {
    clock_gettime(CLOCK_REALTIME_COARSE, &now);
    if (now.tv_sec != info.st_ctim.tv_sec || now.tv_nsec != info.st_ctim.tv_nsec) return;
  }
}

// GoogleTest builds a new fixture object for each test, so no test sees files that another one
// left. The listings can therefore be compared whole.
class FileStoreTest : public ::testing::Test {
 protected:
  TempDir dir;
  std::string data() const { return dir.file(kDataFileName); }
};

TEST_F(FileStoreTest, MissingFileReadsAsMissing) {
  FileRead read = FileStore(dir.path()).read();
  EXPECT_EQ(readStatus(read), "missing");
  EXPECT_EQ(read.bytes, "");
}

TEST_F(FileStoreTest, ReadsEveryByte) {
  writeWhole(data(), kNew);
  FileRead read = FileStore(dir.path()).read();
  ASSERT_EQ(readStatus(read), "ok") << read.result.message();
  EXPECT_EQ(read.bytes, kNew);
}

// Taking the directory for an empty table would let the user go on and lose sight of the problem
// until the save. The read must therefore fail, and the save after it must fail as an error, not
// as a change by another program.
TEST_F(FileStoreTest, DirectoryOfThatNameIsAnErrorNotAnEmptyTable) {
  std::filesystem::create_directory(data());
  FileStore store(dir.path());
  FileRead read = store.read();
  EXPECT_EQ(readStatus(read), "error");
  EXPECT_NE(read.result.message().find("directory"), std::string::npos) << read.result.message();

  EXPECT_EQ(outcome(store.replace(kNew)), "failed: CANNOT SAVE DUEMARK.DTA: Is a directory");
  EXPECT_TRUE(std::filesystem::is_directory(data()));
  EXPECT_EQ(listing(dir.path()), "DUEMARK.DTA");
}

TEST_F(FileStoreTest, UnreadableFileIsAnError) {
  writeWhole(data(), kOld);
  // Mode 0 does not stop root, so the read runs through test::unprivileged, which hands its
  // findings back as one string.
  chmod(data().c_str(), 0);
  const std::string result = test::unprivileged(dir.path(), [](const std::string& path) {
    FileRead read = FileStore(path).read();
    return readStatus(read) + "|" + read.result.message() + "|" + read.bytes;
  });
  // Nothing follows the last bar: a failed read gives no bytes.
  EXPECT_EQ(result, "error|cannot read " + data() + ": Permission denied|");
}

TEST_F(FileStoreTest, ReplaceWritesTheNewBytesAndLeavesNoTemporaryFile) {
  writeWhole(data(), kOld);
  EXPECT_EQ(outcome(FileStore(dir.path()).replace(kNew)), "saved");
  EXPECT_EQ(readWhole(data()), kNew);
  EXPECT_EQ(listing(dir.path()), "DUEMARK.DTA");
}

TEST_F(FileStoreTest, ReplaceCreatesAMissingFile) {
  // The umask is fixed so that the expected mode does not depend on who runs the tests: 0666
  // without the bits of 022 is 0644. It belongs to the whole process, so it is put back right
  // after the save.
  const mode_t previous = umask(022);
  EXPECT_EQ(outcome(FileStore(dir.path()).replace(kNew)), "saved");
  umask(previous);
  EXPECT_EQ(readWhole(data()), kNew);
  struct stat info {};
  ASSERT_EQ(stat(data().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0644u);
}

TEST_F(FileStoreTest, ReplaceKeepsTheOldFilesPermissions) {
  writeWhole(data(), kOld);
  // 0600 differs from the 0644 that a new file gets under the usual umask, so a save that did not
  // copy the mode would be noticed.
  chmod(data().c_str(), 0600);
  EXPECT_EQ(outcome(FileStore(dir.path()).replace(kNew)), "saved");
  struct stat info {};
  ASSERT_EQ(stat(data().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0600u);
}

// The new file has to be put in place at the end of the link. Renaming it over the link itself
// would leave the target with the old bytes and turn the link into a regular file.
TEST_F(FileStoreTest, ReplaceThroughASymbolicLinkKeepsTheLink) {
  TempDir elsewhere;
  const std::string target = elsewhere.file("bills.dta");
  writeWhole(target, kOld);
  std::filesystem::create_symlink(target, data());
  EXPECT_EQ(outcome(FileStore(dir.path()).replace(kNew)), "saved");
  EXPECT_TRUE(std::filesystem::is_symlink(data()));
  EXPECT_EQ(readWhole(target), kNew);
  // The temporary file is made beside the target, so this is the directory where a leftover would
  // lie.
  EXPECT_EQ(listing(elsewhere.path()), "bills.dta");
}

TEST_F(FileStoreTest, ReadOnlyDirectoryKeepsTheOldFile) {
  writeWhole(data(), kOld);
  // Without write permission on the directory no temporary file can be made there, though the data
  // file itself may still be writable. The save has to fail then rather than fall back to writing
  // over the old file in place.
  chmod(dir.path().c_str(), 0555);
  const std::string result = test::unprivileged(
      dir.path(), [](const std::string& path) { return outcome(FileStore(path).replace(kNew)); });
  EXPECT_EQ(result, "failed: CANNOT SAVE DUEMARK.DTA: Permission denied");
  EXPECT_EQ(readWhole(data()), kOld);
  EXPECT_EQ(listing(dir.path()), "DUEMARK.DTA");
}

// A disk that fills up after `okBytes`, and one that takes three bytes a call.
class FaultyStore : public FileStore {
 public:
  // okBytes is the total for the life of the store, chunk the most that one call takes. A store
  // whose total is used up fails its later saves too.
  FaultyStore(std::string directory, std::size_t okBytes, std::size_t chunk)
      : FileStore(std::move(directory)), left_(okBytes), chunk_(chunk) {}

 protected:
  ssize_t writeSome(int fd, const char* bytes, std::size_t size) override {
    // The failure comes on the call after the last byte that fits. With okBytes 10 and the 33
    // bytes of kNew, the first call takes 10 and the second gets ENOSPC, so the error meets a file
    // that is partly written.
    if (left_ == 0) {
      errno = ENOSPC;
      return -1;
    }
    // Returning fewer bytes than were asked for is no error for write; the caller has to come back
    // with the rest.
    const std::size_t n = std::min({size, left_, chunk_});
    left_ -= n;
    return FileStore::writeSome(fd, bytes, n);
  }

 private:
  std::size_t left_, chunk_;
};

TEST_F(FileStoreTest, WriteErrorKeepsTheOldFileWholeAndRemovesTheTemporaryFile) {
  writeWhole(data(), kOld);
  FaultyStore store(dir.path(), 10, 1000);
  EXPECT_EQ(outcome(store.replace(kNew)),
            "failed: CANNOT SAVE DUEMARK.DTA: No space left on device");
  EXPECT_EQ(readWhole(data()), kOld);
  EXPECT_EQ(listing(dir.path()), "DUEMARK.DTA");
}

// A file handed over in pieces is in place whole once all of them are
// written, and not at all when the disk fills up partway or the writer
// gives up.
TEST_F(FileStoreTest, AFileWrittenInPiecesIsSavedWholeOrNotAtAll) {
  // The pieces are 26, 27 and 1 bytes long, 54 together, so a limit of 1000 is never reached.
  const std::string pieces[] = {"RNT, 450 , 3 , 1 , 1985 \r\n", "GAS, 12.5 , 3 , 2 , 1985 \r\n",
                                "\x1a"};
  struct Case {
    std::size_t okBytes;
    bool writerGivesUp;
    const char* outcome;
  };
  // The second case stops at 26 + 5 = 31 bytes, inside the second piece, when one whole line is
  // already written. The third has room enough, but its writer reports failure after handing over
  // every piece.
  const Case cases[] = {
      {1000, false, "saved"},
      {pieces[0].size() + 5, false, "failed: CANNOT SAVE DUEMARK.DTA: No space left on device"},
      {1000, true, "failed: CANNOT SAVE DUEMARK.DTA: Input/output error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.outcome);
    writeWhole(data(), kOld);
    // A false from the sink ends the writing at once and is passed on as the writer's own result,
    // as a real writer would do.
    const DataStore::FileWriter write = [&](const TextSink& sink) {
      for (const std::string& piece : pieces)
        if (!sink(piece)) return false;
      return !c.writerGivesUp;
    };
    FaultyStore store(dir.path(), c.okBytes, 1000);
    // The writer returns false in both failing cases, yet the messages differ. An error of the
    // disk must keep its own text, and the general input/output error is for a writer that gave up
    // by itself.
    EXPECT_EQ(outcome(store.replaceWith(write)), c.outcome);
    EXPECT_EQ(readWhole(data()),
              c.writerGivesUp || c.okBytes < 1000 ? kOld : pieces[0] + pieces[1] + pieces[2]);
    EXPECT_EQ(listing(dir.path()), "DUEMARK.DTA");
  }
}

TEST_F(FileStoreTest, ShortWritesAreContinued) {
  // Three bytes a call make eleven calls for the 33 bytes of kNew. Taking the first short count
  // for the end would save "RNT" alone.
  FaultyStore store(dir.path(), 1000, 3);
  EXPECT_EQ(outcome(store.replace(kNew)), "saved");
  EXPECT_EQ(readWhole(data()), kNew);
}

TEST_F(FileStoreTest, MissingDirectoryIsASaveError) {
  EXPECT_EQ(outcome(FileStore(dir.path() + "/no-such-directory").replace(kNew)),
            "failed: CANNOT SAVE DUEMARK.DTA: No such file or directory");
  EXPECT_EQ(listing(dir.path()), "");
}

TEST_F(FileStoreTest, DanglingLinkCreatesItsTargetWhereItsDirectoryExists) {
  TempDir elsewhere;
  // A relative link is resolved from the directory that holds it, not from the working directory.
  // This one climbs out of dir and down into its neighbour, so both temporary directories must
  // have the same parent.
  std::filesystem::create_symlink(
      "../" + std::filesystem::path(elsewhere.path()).filename().string() + "/new.dta", data());
  FileStore store(dir.path());
  // A link whose target is not there counts as a missing file, not as an error, so a first start
  // through such a link works.
  EXPECT_EQ(readStatus(store.read()), "missing");
  EXPECT_EQ(outcome(store.replace(kNew)), "saved");
  EXPECT_TRUE(std::filesystem::is_symlink(data()));
  EXPECT_EQ(readWhole(elsewhere.file("new.dta")), kNew);
  EXPECT_EQ(listing(elsewhere.path()), "new.dta");

  // A link into a directory that does not exist cannot be saved through.
  std::filesystem::remove(data());
  // Here the directory of the target is missing as well. The save must not create it.
  std::filesystem::create_symlink(elsewhere.file("gone/new.dta"), data());
  EXPECT_EQ(outcome(FileStore(dir.path()).replace(kNew)),
            "failed: CANNOT SAVE DUEMARK.DTA: No such file or directory");
  EXPECT_EQ(listing(elsewhere.path()), "new.dta");
}

TEST_F(FileStoreTest, LinkLoopIsASaveError) {
  // DUEMARK.DTA points to loop and loop points back, so following links has to end by itself with
  // the system's error for too many of them.
  std::filesystem::create_symlink("loop", data());
  std::filesystem::create_symlink(kDataFileName, dir.file("loop"));
  EXPECT_EQ(outcome(FileStore(dir.path()).replace(kNew)),
            "failed: CANNOT SAVE DUEMARK.DTA: Too many levels of symbolic links");
}

// What another program does to the file between the start and the save.
struct OtherChange {
  const char* name;
  // A plain function pointer is enough, as the lambdas in the table capture nothing; they get the
  // path of the data file.
  void (*change)(const std::string& path);
  // False for the deletion. The tests then expect no file, neither the other program's nor one
  // made by the refused save.
  bool existsAfter;
};

// Each row hides most of the traces a change leaves, so that a check looking at too few of them
// lets one through: the time of writing, the size, the time of the last status change or the
// identity of the file. Two tests use the table, one making the change before the save and one in
// the middle of it.
const OtherChange kOtherChanges[] = {
    {"written in place, same size, within the same second",
     [](const std::string& path) {
       struct stat info {};
       stat(path.c_str(), &info);
       writeWhole(path, std::string(kOld.size(), 'x'));
       // Only the nanoseconds of the time tell.
       timespec times[2] = {info.st_atim, info.st_mtim};
       // The remainder keeps the nanoseconds within the range utimensat accepts: 999999999 becomes
       // 0 in the same second, which still differs from the old time.
       times[1].tv_nsec = (times[1].tv_nsec + 1) % 1000000000;
       utimensat(AT_FDCWD, path.c_str(), times, 0);
     },
     true},
    {"written longer, its time put back",
     [](const std::string& path) {
       struct stat info {};
       stat(path.c_str(), &info);
       // The time of writing is put back below, so a check by that time alone would miss this; the
       // size has grown by four bytes.
       writeWhole(path, kOld + "more");
       timespec times[2] = {info.st_atim, info.st_mtim};
       utimensat(AT_FDCWD, path.c_str(), times, 0);
     },
     true},
    {"rewritten in place, same size, its times put back (touch -r)",
     [](const std::string& path) {
       struct stat info {};
       stat(path.c_str(), &info);
       // Size and time of writing end up as they were, so the change time is the trace left, and
       // utimensat cannot set that one back. Without the wait it could fall in the same tick as
       // the file's creation and be equal.
       waitForTheNextTick(path);
       writeWhole(path, std::string(kOld.size(), 'x'));
       timespec times[2] = {info.st_atim, info.st_mtim};
       utimensat(AT_FDCWD, path.c_str(), times, 0);
     },
     true},
    {"its permissions changed",
     [](const std::string& path) {
       // Neither the bytes nor the time of writing move with chmod. The wait makes sure that the
       // change time does.
       waitForTheNextTick(path);
       chmod(path.c_str(), 0600);
     },
     true},
    {"replaced by a rename",
     [](const std::string& path) {
       struct stat info {};
       stat(path.c_str(), &info);
       // The new file has the same bytes and gets the same times, but it is another file under the
       // old name.
       writeWhole(path + ".new", kOld);
       timespec times[2] = {info.st_atim, info.st_mtim};
       utimensat(AT_FDCWD, (path + ".new").c_str(), times, 0);
       std::filesystem::rename(path + ".new", path);
     },
     true},
    {"deleted", [](const std::string& path) { std::filesystem::remove(path); }, false},
};

const std::string kChanged =
    "changed: NOT SAVED: DUEMARK.DTA was changed by another program; 0 again overwrites it";

TEST_F(FileStoreTest, FileChangedByAnotherProgramIsLeftAloneUntilOverwriteIsAsked) {
  for (const OtherChange& change : kOtherChanges) {
    SCOPED_TRACE(change.name);
    writeWhole(data(), kOld);
    FileStore store(dir.path());
    // The read is what gives the store a file to compare with at the save.
    ASSERT_EQ(readStatus(store.read()), "ok");
    change.change(data());
    // Taken after the change, because the rows leave different bytes: some write x's, others keep
    // those of kOld.
    const std::string theirs = change.existsAfter ? readWhole(data()) : "";
    EXPECT_EQ(outcome(store.replace(kNew)),
              "changed: NOT SAVED: DUEMARK.DTA was changed by another program; 0 again "
              "overwrites it");
    EXPECT_EQ(std::filesystem::exists(data()), change.existsAfter);
    if (change.existsAfter) {
      EXPECT_EQ(readWhole(data()), theirs);
    }
    // For the deleted file an empty listing also shows that the refused save did not bring it
    // back.
    EXPECT_EQ(listing(dir.path()), change.existsAfter ? "DUEMARK.DTA" : "");

    // The second argument is what pressing 0 again stands for: overwrite whatever is there now.
    EXPECT_EQ(outcome(store.replace(kNew, true)), "saved");
    EXPECT_EQ(readWhole(data()), kNew);
    // Its own save is no change by another program.
    EXPECT_EQ(outcome(store.replace(kOld)), "saved");
    EXPECT_EQ(readWhole(data()), kOld);
    // The next row starts from a newly created file instead of the one this row leaves.
    std::filesystem::remove(data());
  }
}

TEST_F(FileStoreTest, TheCheckBeforeASaveTellsWhatTheSaveWouldRefuse) {
  writeWhole(data(), kOld);
  FileStore store(dir.path());
  ASSERT_EQ(readStatus(store.read()), "ok");
  // Here "saved" means just that a save would be let through; the check writes nothing.
  EXPECT_EQ(outcome(store.checkUnchanged()), "saved");
  writeWhole(data(), kOld + "more");
  EXPECT_EQ(outcome(store.checkUnchanged()), kChanged);
  EXPECT_EQ(outcome(store.checkUnchanged(true)), "saved");
  std::filesystem::remove(data());
  std::filesystem::create_directory(data());
  // Asking to overwrite lifts the refusal over a change and nothing more. A directory under that
  // name stays an error.
  EXPECT_EQ(outcome(store.checkUnchanged(true)), "failed: CANNOT SAVE DUEMARK.DTA: Is a directory");
}

// Another program's change made once, while the new file is being written.
class ChangedWhileWritten : public FileStore {
 public:
  // The directory is copied into the base, not moved: base classes are initialised before members,
  // and path_ is still built from it afterwards.
  ChangedWhileWritten(std::string directory, void (*change)(const std::string&))
      : FileStore(directory), path_(directory + "/" + kDataFileName), change_(change) {}

 protected:
  ssize_t writeSome(int fd, const char* bytes, std::size_t size) override {
    // The pointer is cleared before the call, so the change happens at the first write and not at
    // later ones. The overwriting save by the same store then runs undisturbed.
    if (change_ != nullptr) std::exchange(change_, nullptr)(path_);
    return FileStore::writeSome(fd, bytes, size);
  }

 private:
  std::string path_;
  void (*change_)(const std::string&);
};

// The file is still unchanged when the save begins, so a check made at that point passes. It takes
// another look after the writing, before the new file goes in place, to find these changes.
TEST_F(FileStoreTest, FileChangedWhileTheNewOneIsWrittenIsLeftAloneToo) {
  for (const OtherChange& change : kOtherChanges) {
    SCOPED_TRACE(change.name);
    writeWhole(data(), kOld);
    ChangedWhileWritten store(dir.path(), change.change);
    ASSERT_EQ(readStatus(store.read()), "ok");
    EXPECT_EQ(outcome(store.replace(kNew)), kChanged);
    EXPECT_EQ(std::filesystem::exists(data()), change.existsAfter);
    if (change.existsAfter) {
      // What the rows leave differs, so the test asks just that the new bytes did not land.
      EXPECT_NE(readWhole(data()), kNew);
    }
    EXPECT_EQ(listing(dir.path()), change.existsAfter ? "DUEMARK.DTA" : "");
    EXPECT_EQ(outcome(store.replace(kNew, true)), "saved");
    EXPECT_EQ(readWhole(data()), kNew);
    std::filesystem::remove(data());
  }
}

// That there was no file is remembered like an identity: a file that turns up later is somebody
// else's and is not overwritten unasked.
TEST_F(FileStoreTest, FileMissingAtStartButCreatedSinceIsAChange) {
  FileStore store(dir.path());
  ASSERT_EQ(readStatus(store.read()), "missing");
  writeWhole(data(), kOld);
  EXPECT_TRUE(store.replace(kNew).changed);
  EXPECT_EQ(readWhole(data()), kOld);
  EXPECT_EQ(outcome(store.replace(kNew, true)), "saved");
  EXPECT_EQ(readWhole(data()), kNew);
}

TEST_F(FileStoreTest, UnchangedFileIsSaved) {
  writeWhole(data(), kOld);
  FileStore store(dir.path());
  // Reading may move the access time, so that time must not count as a sign of change.
  ASSERT_EQ(readStatus(store.read()), "ok");
  // Read by another program: no change.
  EXPECT_EQ(readWhole(data()), kOld);
  EXPECT_EQ(outcome(store.replace(kNew)), "saved");
  EXPECT_EQ(readWhole(data()), kNew);
}

TEST_F(FileStoreTest, FileAboveTheLimitIsRefusedBeforeItIsRead) {
  // One byte over is the smallest size refused. The other is past what 32 bits can hold, and
  // off_t{30} makes the multiplication run in the wide type.
  for (off_t size : {kDataFileLimit + 1, off_t{30} * 1024 * 1024 * 1024}) {
    SCOPED_TRACE(size);
    writeWhole(data(), "");
    ASSERT_EQ(truncate(data().c_str(), size), 0);  // sparse: no disk taken
    FileRead read = FileStore(dir.path()).read();
    EXPECT_EQ(readStatus(read), "error");
    EXPECT_EQ(read.result.message(), "cannot read " + data() + ": it is larger than 100 MB (" +
                                         std::to_string(size) + " bytes)");
    // The small capacity shows that no buffer of the file's size was set aside before the refusal.
    EXPECT_LT(read.bytes.capacity(), 4096u);
  }
}

// What a loader reading through readWith gets: the bytes as they lie, a
// block at a time, from the one file opened at the start.
std::string readInPieces(ByteSource& file, std::size_t piece) {
  std::string bytes(piece, '\0'), all;
  // The length collected so far is also the next offset. The 25 bytes of kOld in pieces of 4 come
  // as six full reads and one of 1 byte. The read after them gives 0 and ends the loop, as a
  // negative count for an error would.
  for (std::ptrdiff_t n; (n = file.readAt(all.size(), bytes.data(), piece)) > 0;)
    all.append(bytes, 0, static_cast<std::size_t>(n));
  return all;
}

TEST_F(FileStoreTest, ReadWithReadsTheFileOpenedAtTheStartEvenWhenItIsReplacedMeanwhile) {
  writeWhole(data(), kOld);
  FileStore store(dir.path());
  std::string got;
  // The callback reads the file from offset 0 twice, with a rename over its name in between. The
  // second pass still gets the old bytes, because an open file outlives the loss of its name. A
  // loader in two passes relies on that.
  const FileRead read = store.readWith([&](ByteSource& file) {
    got = readInPieces(file, 4);
    writeWhole(data() + ".new", kNew);
    std::filesystem::rename(data() + ".new", data());
    got += "|" + readInPieces(file, 7);
  });
  ASSERT_EQ(readStatus(read), "ok") << read.result.message();
  EXPECT_EQ(read.bytes, "") << "the bytes went to the loader";
  EXPECT_EQ(got, kOld + "|" + kOld);
  EXPECT_TRUE(store.replace(kNew).changed) << "the identity is the file that was read";
}

TEST_F(FileStoreTest, FileThatGrowsPastTheLimitWhileItIsReadIsRefused) {
  writeWhole(data(), "");
  ASSERT_EQ(truncate(data().c_str(), kDataFileLimit), 0);  // sparse, at the limit
  FileStore store(dir.path());
  const FileRead read = store.readWith([&](ByteSource& file) {
    // The size was acceptable when the file was opened, so the growth has to be noticed by the
    // reading itself or by a look afterwards.
    ASSERT_EQ(truncate(data().c_str(), kDataFileLimit + 10), 0);
    char block[65536];
    std::uint64_t at = 0;
    // The position advances by what was read, and the loop also ends on an error, so a source that
    // refuses to go past the limit cannot hold it up.
    for (std::ptrdiff_t n; (n = file.readAt(at, block, sizeof block)) > 0;) at += n;
  });
  EXPECT_EQ(readStatus(read), "error");
  // The message gives the size after the growth, not the one seen at the start.
  EXPECT_EQ(read.result.message(), "cannot read " + data() + ": it is larger than 100 MB (" +
                                       std::to_string(kDataFileLimit + 10) + " bytes)");
}

// A stale file has the name .DUEMARK.DTA.N.N.tmp with digits for both N. The cleaning happens in
// the directory where the link leads, as that is where a save writes its temporary file.
TEST_F(FileStoreTest, StaleTemporaryFilesOfThisProgramAreRemoved) {
  TempDir elsewhere;
  writeWhole(elsewhere.file("real.dta"), kOld);
  std::filesystem::create_symlink(elsewhere.file("real.dta"), data());
  const std::string target = elsewhere.file("keep.me");
  writeWhole(target, "x");
  for (const char* name : {".DUEMARK.DTA.123.4.tmp", ".DUEMARK.DTA.9.0.tmp",
                           // Not the pattern: kept.
                           ".DUEMARK.DTA.123.4.tmp~", "DUEMARK.DTA.1.2.tmp", ".DUEMARK.DTA.1.tmp",
                           ".DUEMARK.DTA.x.2.tmp", ".DUEMARK.DTA..2.tmp", ".duemark.dta.1.2.tmp"}) {
    writeWhole(elsewhere.file(name), "stale");
  }
  // The pattern, but a link (not followed) and a directory: kept.
  std::filesystem::create_symlink(target, elsewhere.file(".DUEMARK.DTA.5.6.tmp"));
  std::filesystem::create_directory(elsewhere.file(".DUEMARK.DTA.7.8.tmp"));
  // A temporary file beside the link, where no save of it writes: kept.
  writeWhole(dir.file(".DUEMARK.DTA.1.1.tmp"), "stale");
  bool ownedByAnother = false;
  // Root could delete another user's file without hindrance, so that such a file is kept must come
  // from a check of its owner. Other users cannot set up this case and go without it.
  if (geteuid() == 0) {
    writeWhole(elsewhere.file(".DUEMARK.DTA.3.3.tmp"), "theirs");
    ownedByAnother = chown(elsewhere.file(".DUEMARK.DTA.3.3.tmp").c_str(), 4321, 4321) == 0;
  }

  FileStore(dir.path()).removeStaleTemporaries();
  // The listing is in byte order, so dots come before digits and capitals before small letters.
  // The foreign file, where there is one, belongs between the names with 123 and 5.
  EXPECT_EQ(listing(elsewhere.path()),
            std::string(".DUEMARK.DTA..2.tmp .DUEMARK.DTA.1.tmp .DUEMARK.DTA.123.4.tmp~ ") +
                (ownedByAnother ? ".DUEMARK.DTA.3.3.tmp " : "") +
                ".DUEMARK.DTA.5.6.tmp .DUEMARK.DTA.7.8.tmp .DUEMARK.DTA.x.2.tmp "
                ".duemark.dta.1.2.tmp DUEMARK.DTA.1.2.tmp keep.me real.dta");
  EXPECT_EQ(readWhole(target), "x");
  EXPECT_EQ(listing(dir.path()), ".DUEMARK.DTA.1.1.tmp DUEMARK.DTA");
}

TEST_F(FileStoreTest, SaveByAnotherUserKeepsTheOwnerGroupAndPermissions) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
  writeWhole(data(), kOld);
  // User and group numbers differ, so a save that mixed them up or restored just one of them would
  // fail below.
  ASSERT_EQ(chown(data().c_str(), 4321, 4322), 0);
  ASSERT_EQ(chmod(data().c_str(), 0640), 0);
  FileStore store(dir.path());
  ASSERT_EQ(readStatus(store.read()), "ok");
  // The new file is made by root and would stay root's, out of the owner's reach, if the save did
  // not hand it over.
  EXPECT_EQ(outcome(store.replace(kNew)), "saved");
  struct stat info {};
  ASSERT_EQ(stat(data().c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, 4321u);
  EXPECT_EQ(info.st_gid, 4322u);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(readWhole(data()), kNew);
  // Giving it its owner back is no change by another program.
  EXPECT_EQ(outcome(store.replace(kOld)), "saved");
}

// A directory that cannot be flushed after the rename.
class UnsyncedStore : public FileStore {
 public:
  // The error number is chosen by the test, because the store treats some errors of this step
  // differently from others.
  UnsyncedStore(std::string directory, int error)
      : FileStore(std::move(directory)), error_(error) {}

 protected:
  int syncDirectory(int) override {
    errno = error_;
    return -1;
  }

 private:
  int error_;
};

// Once the rename is done the new bytes are in place, so calling this a failure would be untrue.
// EIO and ENOSPC add a note to the save, while EINVAL says the file system does not offer the step
// and stays silent.
TEST_F(FileStoreTest, DirectoryThatCannotBeFlushedAfterTheRenameIsStillASave) {
  writeWhole(data(), kOld);
  EXPECT_EQ(outcome(UnsyncedStore(dir.path(), EIO).replace(kNew)),
            "saved: DUEMARK.DTA saved, but its directory could not be flushed: Input/output "
            "error");
  EXPECT_EQ(readWhole(data()), kNew);
  // A file system that cannot sync a directory at all.
  EXPECT_EQ(outcome(UnsyncedStore(dir.path(), EINVAL).replace(kOld)), "saved");
  EXPECT_EQ(readWhole(data()), kOld);
  // The note is whole, longer than a row of the screen as it may be.
  EXPECT_EQ(outcome(UnsyncedStore(dir.path(), ENOSPC).replace(kNew)),
            "saved: DUEMARK.DTA saved, but its directory could not be flushed: No space left "
            "on device");
  EXPECT_EQ(readWhole(data()), kNew);
  EXPECT_EQ(listing(dir.path()), "DUEMARK.DTA");
}

// --- Links and users.

constexpr uid_t kOtherUser = 4321;
// Starts with "failed", not "changed", so the user is not told that 0 again would help.
const std::string kForeignLink =
    "failed: CANNOT SAVE DUEMARK.DTA: another user's link in a shared directory";

// Where a link lies in a directory others may write, and whose it is.
struct SharedLink {
  const char* name;
  mode_t directoryMode;
  uid_t directoryOwner, linkOwner;
  // Whether the store is expected to go through the link, for the read and for the save alike.
  bool followed;
};

// As the kernel's protected-symlink rule has it (the tests run as root).
const SharedLink kSharedLinks[] = {
    {"another user's link in a sticky world-writable directory", 01777, 0, kOtherUser, false},
    {"this user's link there", 01777, 0, 0, true},
    {"the link of the directory's owner there", 01777, kOtherUser, kOtherUser, true},
    {"another user's link in a world-writable directory, not sticky", 0777, 0, kOtherUser, true},
    {"another user's link in a sticky directory only its group may write", 01775, 0, kOtherUser,
     true},
};

// A link is refused when three things meet: the directory is sticky and writable by others, the
// link is not this user's, and it is not the directory owner's either. In the first row the user
// and the directory's owner are both 0 and the link's is 4321, so it is refused; each later row
// breaks one of the conditions.
TEST_F(FileStoreTest, LinkInASharedDirectoryIsFollowedOnlyWhereTheKernelsRuleWould) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can give a link to another user";
  for (const SharedLink& shared : kSharedLinks) {
    SCOPED_TRACE(shared.name);
    TempDir folder, elsewhere;
    ASSERT_EQ(chown(folder.path().c_str(), shared.directoryOwner, shared.directoryOwner), 0);
    ASSERT_EQ(chmod(folder.path().c_str(), shared.directoryMode), 0);
    const std::string target = elsewhere.file("root.dta"), link = folder.file(kDataFileName);
    writeWhole(target, kOld);
    std::filesystem::create_symlink(target, link);
    // lchown changes the link itself. chown would follow it and give away the target.
    ASSERT_EQ(lchown(link.c_str(), shared.linkOwner, shared.linkOwner), 0);

    FileStore store(folder.path());
    const FileRead read = store.read();
    if (shared.followed) {
      EXPECT_EQ(readStatus(read), "ok") << read.result.message();
      EXPECT_EQ(outcome(store.replace(kNew)), "saved");
      EXPECT_EQ(readWhole(target), kNew);
    } else {
      EXPECT_EQ(readStatus(read), "error");
      EXPECT_EQ(read.result.message(),
                "cannot read " + link + ": another user's link in a shared directory");
      EXPECT_EQ(outcome(store.replace(kNew)), kForeignLink);
      // Overwriting on request does not lift this refusal.
      EXPECT_EQ(outcome(store.replace(kNew, true)), kForeignLink);
      EXPECT_EQ(readWhole(target), kOld);
      // The link is not followed for the lock either, so the directory to lock is the one the link
      // lies in.
      EXPECT_EQ(store.lockDirectory(), folder.path());
    }
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(listing(elsewhere.path()), "root.dta");
  }
}

TEST_F(FileStoreTest, AnotherUsersLinkPutThereAfterTheStartIsNotFollowedAtTheSave) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can give a link to another user";
  TempDir shared, elsewhere;
  ASSERT_EQ(chmod(shared.path().c_str(), 01777), 0);
  writeWhole(elsewhere.file("root.dta"), kOld);
  const std::string link = shared.file(kDataFileName);
  FileStore store(shared.path());
  // With nothing there at the start, the link made below is also a change. The saves must name the
  // link as the reason all the same, since the text about a change would offer to overwrite.
  ASSERT_EQ(readStatus(store.read()), "missing");
  // To a file of root's, and to one not there yet.
  for (const char* to : {"root.dta", "new.dta"}) {
    SCOPED_TRACE(to);
    std::filesystem::create_symlink(elsewhere.file(to), link);
    ASSERT_EQ(lchown(link.c_str(), kOtherUser, kOtherUser), 0);
    EXPECT_EQ(outcome(store.replace(kNew)), kForeignLink);
    EXPECT_EQ(outcome(store.replace(kNew, true)), kForeignLink) << "0 again";
    std::filesystem::remove(link);
  }
  EXPECT_EQ(readWhole(elsewhere.file("root.dta")), kOld);
  // The link to new.dta must not have created that file, which following a dangling link otherwise
  // does.
  EXPECT_EQ(listing(elsewhere.path()), "root.dta");
  EXPECT_EQ(listing(shared.path()), "");
  // The link gone, the save goes through.
  EXPECT_EQ(outcome(store.replace(kNew)), "saved");
  // The place is as empty as it was at the start, so the save needs no overwrite flag.
  EXPECT_EQ(readWhole(link), kNew);
  EXPECT_FALSE(std::filesystem::is_symlink(link));

  // Further on the way: a link of this user's own that leads through
  // another user's link in the shared directory.
  std::filesystem::remove(link);
  // The rule has to be applied at each step on the way: data() is this user's own link in a
  // private directory, and the foreign one comes second.
  std::filesystem::create_symlink(elsewhere.file("root.dta"), shared.file("hop"));
  ASSERT_EQ(lchown(shared.file("hop").c_str(), kOtherUser, kOtherUser), 0);
  std::filesystem::create_symlink(shared.file("hop"), data());
  FileStore mine(dir.path());
  EXPECT_EQ(readStatus(mine.read()), "error");
  EXPECT_EQ(outcome(mine.replace(kNew, true)), kForeignLink);
  EXPECT_EQ(readWhole(elsewhere.file("root.dta")), kOld);
}

// --- Files that are no regular files.

struct SpecialFile {
  const char* name;
  // Gives 0 or -1 with errno set, as the system calls inside do.
  int (*make)(const std::string& path);
  // The kind of file that must still be there after the refused saves.
  mode_t kind;
};

const SpecialFile kSpecialFiles[] = {
    {"a FIFO", [](const std::string& path) { return mkfifo(path.c_str(), 0644); }, S_IFIFO},
    {"a socket",
     [](const std::string& path) {
       sockaddr_un address{};
       address.sun_family = AF_UNIX;
       // The address starts out zeroed and the copy leaves its last byte alone, so the path ends
       // in a NUL whatever its length.
       std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
       const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
       const int result = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
       // Closing the socket does not remove the name that bind made, and that name is what the
       // test needs.
       close(fd);
       return result;
     },
     S_IFSOCK},
    {"a device node (as /dev/null)",
     [](const std::string& path) { return mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)); },
     S_IFCHR},
};

const std::string kNotRegular = "failed: CANNOT SAVE DUEMARK.DTA: it is not a regular file";

// Named DUEMARK.DTA or reached through a link; there at the start (which
// is refused, and a FIFO does not block it) or made after it.
TEST_F(FileStoreTest, TargetThatIsNoRegularFileIsNeitherReadNorReplaced) {
  // Three kinds, each directly or through a link, and before or after the start, give twelve
  // cases.
  for (const SpecialFile& special : kSpecialFiles) {
    for (bool throughLink : {false, true}) {
      for (bool atStart : {true, false}) {
        SCOPED_TRACE(std::string(special.name) + (throughLink ? ", through a link" : "") +
                     (atStart ? ", there at the start" : ", made after the start"));
        TempDir folder, elsewhere;
        const std::string path =
            throughLink ? elsewhere.file("special") : folder.file(kDataFileName);
        // The link is made before its target, so in the cases made after the start it dangles at
        // first and reads as missing.
        if (throughLink) std::filesystem::create_symlink(path, folder.file(kDataFileName));
        FileStore store(folder.path());
        auto make = [&] {
          if (special.make(path) == 0) return true;
          // Making a device node takes root. Without it that refusal is accepted and the case is
          // left out, while another error counts as a failure of the test.
          EXPECT_TRUE(errno == EPERM && geteuid() != 0) << std::strerror(errno);
          return false;
        };
        if (atStart) {
          if (!make()) continue;
          const FileRead read = store.read();
          EXPECT_EQ(readStatus(read), "error");
          EXPECT_EQ(read.result.message(),
                    "cannot read " + folder.file(kDataFileName) + ": it is not a regular file");
        } else {
          ASSERT_EQ(readStatus(store.read()), "missing");
          if (!make()) continue;
        }
        EXPECT_EQ(outcome(store.replace(kNew)), kNotRegular);
        // Overwriting on request is for changed bytes and does not make a special file
        // replaceable.
        EXPECT_EQ(outcome(store.replace(kNew, true)), kNotRegular) << "0 again";
        struct stat info {};
        // lstat looks at the name itself. Had the save renamed a regular file over it, the type
        // bits would tell.
        ASSERT_EQ(lstat(path.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & S_IFMT, special.kind);
        EXPECT_EQ(listing(folder.path()), "DUEMARK.DTA");
      }
    }
  }
}

// --- The ACL.

// "u::rw-,u:4321:rw-,g::r--,m::rw-,o::---", as setfacl takes it.
std::string accessList(const std::string& path, acl_type_t type = ACL_TYPE_ACCESS) {
  acl_t acl = acl_get_file(path.c_str(), type);
  if (acl == nullptr) return std::string("no ACL: ") + std::strerror(errno);
  // The library allocates the text, so it is copied into a string before acl_free releases it.
  // Numeric ids keep the text the same on machines with other user names.
  char* text = acl_to_any_text(acl, nullptr, ',', TEXT_ABBREVIATE | TEXT_NUMERIC_IDS);
  std::string result = text;
  acl_free(text);
  acl_free(acl);
  return result;
}

bool setAccessList(const std::string& path, const char* text, acl_type_t type = ACL_TYPE_ACCESS) {
  acl_t acl = acl_from_text(text);
  // A text that does not parse is not applied. The result is false for that as well as for a file
  // system without access lists.
  const bool done = acl != nullptr && acl_set_file(path.c_str(), type, acl) == 0;
  acl_free(acl);
  return done;
}

TEST_F(FileStoreTest, SaveKeepsTheOldFilesAccessList) {
  // Written in the form accessList gives back, so the same string sets the list and checks it.
  const char* const kShared = "u::rw-,u:4321:rw-,g::r--,m::rw-,o::---";
  writeWhole(data(), kOld);
  if (!setAccessList(data(), kShared)) GTEST_SKIP() << "no ACLs here: " << std::strerror(errno);
  FileStore store(dir.path());
  ASSERT_EQ(readStatus(store.read()), "ok");
  EXPECT_EQ(outcome(store.replace(kNew)), "saved");
  EXPECT_EQ(accessList(data()), kShared);
  EXPECT_EQ(readWhole(data()), kNew);
  // Its own ACL is no change by another program.
  EXPECT_EQ(outcome(store.replace(kOld)), "saved");
  EXPECT_EQ(accessList(data()), kShared);

  // A file without one gets none from the directory's default ACL.
  std::filesystem::remove(data());
  writeWhole(data(), kOld);
  chmod(data().c_str(), 0640);
  // A file made in this directory now inherits an entry for user 4321, and so does the save's
  // temporary file. The save has to take that entry off again, or the user would gain access to a
  // file that had mode 0640. Its three plain entries are what must remain.
  ASSERT_TRUE(
      setAccessList(dir.path(), "u::rwx,u:4321:rwx,g::r-x,m::rwx,o::r-x", ACL_TYPE_DEFAULT));
  FileStore plain(dir.path());
  ASSERT_EQ(readStatus(plain.read()), "ok");
  EXPECT_EQ(outcome(plain.replace(kNew)), "saved");
  EXPECT_EQ(accessList(data()), "u::rw-,g::r--,o::---");
  EXPECT_EQ(listing(dir.path()), "DUEMARK.DTA");
}

// --- The lock of the data file.

const std::string kFileInUse =
    "another copy of duemark is already using this file under another name; DUEMARK.DTA is in use";

// Two directories that hold one file under two hard links.
class HardLinkTest : public FileStoreTest {
 protected:
  // a and b hold the same file under two names, so locks on the two directories do not exclude
  // each other; the lock on the file has to. c stays empty for links made later.
  void SetUp() override {
    for (const char* name : {"a", "b", "c"}) std::filesystem::create_directory(dir.file(name));
    writeWhole(dir.file("a/DUEMARK.DTA"), kOld);
    std::filesystem::create_hard_link(dir.file("a/DUEMARK.DTA"), dir.file("b/DUEMARK.DTA"));
  }
};

TEST_F(HardLinkTest, SecondCopyOnAHardLinkIsRefusedAlsoAfterTheFirstOnesSave) {
  // Held by pointer so that the test can drop the store, and its lock, at a chosen moment.
  auto first = std::make_unique<FileStore>(dir.file("a"));
  EXPECT_EQ(said(first->lockFile()), "ok");
  EXPECT_EQ(said(FileStore(dir.file("b")).lockFile()), kFileInUse);
  // The save puts a new file in place; the lock goes with it.
  ASSERT_EQ(readStatus(first->read()), "ok");
  EXPECT_EQ(outcome(first->replace(kNew)), "saved");
  // b still holds the old file after the save. The link in c is made to the new one, to see
  // whether that is locked too.
  std::filesystem::create_hard_link(dir.file("a/DUEMARK.DTA"), dir.file("c/DUEMARK.DTA"));
  EXPECT_EQ(said(FileStore(dir.file("c")).lockFile()), kFileInUse);
  first.reset();
  EXPECT_EQ(said(FileStore(dir.file("c")).lockFile()), "ok");

  // A file that the first save creates is locked from the moment it is there.
  std::filesystem::create_directory(dir.file("d"));
  FileStore fresh(dir.file("d"));
  // With no file there is nothing to lock yet, and that is no error.
  EXPECT_EQ(said(fresh.lockFile()), "ok");
  ASSERT_EQ(readStatus(fresh.read()), "missing");
  EXPECT_EQ(outcome(fresh.replace(kNew)), "saved");
  // A hard link cannot be made over an existing name, and c already has a DUEMARK.DTA from above.
  // It is therefore made under another name and renamed over it.
  std::filesystem::create_hard_link(dir.file("d/DUEMARK.DTA"), dir.file("c/DUEMARK.DTA.d"));
  std::filesystem::rename(dir.file("c/DUEMARK.DTA.d"), dir.file("c/DUEMARK.DTA"));
  EXPECT_EQ(said(FileStore(dir.file("c")).lockFile()), kFileInUse);
}

TEST_F(HardLinkTest, LockedFileIsTheOneRead) {
  FileStore store(dir.file("a"));
  ASSERT_EQ(said(store.lockFile()), "ok");
  // Replaced between the lock and the read: the locked file is read, and
  // the save sees the replacement.
  writeWhole(dir.file("a/new"), kNew);
  // If read opened the name again it would get kNew, a file that this store holds no lock on.
  std::filesystem::rename(dir.file("a/new"), dir.file("a/DUEMARK.DTA"));
  const FileRead read = store.read();
  ASSERT_EQ(readStatus(read), "ok") << read.result.message();
  EXPECT_EQ(read.bytes, kOld);
  EXPECT_TRUE(store.replace(kNew).changed);
}

TEST_F(HardLinkTest, LockOfAKilledCopyIsGone) {
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  // The child takes the lock in its own process and reports over the pipe, so the parent does not
  // try before the lock is held.
  const pid_t child = fork();
  if (child == 0) {
    FileStore store(dir.file("a"));
    const char byte = store.lockFile().ok() ? 'y' : 'n';
    ssize_t ignored = write(ready[1], &byte, 1);
    (void)ignored;
    // The child must stay here until it is killed. Leaving the block would run the rest of the
    // tests in a second process.
    for (;;) pause();
  }
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  EXPECT_EQ(byte, 'y');
  EXPECT_EQ(said(FileStore(dir.file("b")).lockFile()), kFileInUse);
  // SIGKILL cannot be caught, so no destructor runs and the release is left to the kernel.
  kill(child, SIGKILL);
  int status = 0;
  // Waiting makes sure that the child is gone, its open files closed with it, before the lock is
  // tried again.
  waitpid(child, &status, 0);
  EXPECT_EQ(said(FileStore(dir.file("b")).lockFile()), "ok");
  for (int fd : ready) close(fd);
}

TEST_F(HardLinkTest, FileThisUserMayOnlyReadStartsWithoutItsLock) {
  ASSERT_EQ(chmod(dir.file("a/DUEMARK.DTA").c_str(), 0444), 0);
  const std::string result = test::unprivileged(dir.file("a"), [](const std::string& path) {
    FileStore store(path);
    const std::string lock = said(store.lockFile());
    const FileRead read = store.read();
    return lock + "|" + readStatus(read) + "|" + read.bytes;
  });
  // Being unable to open the file for writing does not stop the start: the lock step answers ok
  // and the bytes are read.
  EXPECT_EQ(result, "ok|ok|" + kOld);
}

class DirectoryLockTest : public ::testing::Test {
 protected:
  TempDir dir;
};

TEST_F(DirectoryLockTest, SecondLockOnTheSameDirectoryIsRefused) {
  auto first = std::make_unique<DirectoryLock>();
  ASSERT_EQ(said(first->take(dir.path())), "ok");
  EXPECT_TRUE(first->held());

  // Both locks are in one process here. A lock that belongs to the process, as fcntl record locks
  // do, would let the second one in, so the lock must be tied to the opened directory.
  DirectoryLock second;
  const std::string refused = said(second.take(dir.path()));
  EXPECT_FALSE(second.held());
  EXPECT_NE(refused.find("another copy of duemark"), std::string::npos) << refused;

  first.reset();
  DirectoryLock third;
  EXPECT_EQ(said(third.take(dir.path())), "ok");
  EXPECT_TRUE(third.held());
}

// Two directories whose data files link to one file (through a second
// link for one of them): the lock of either copy covers the other.
TEST_F(DirectoryLockTest, LinksToOneFileFromTwoDirectoriesShareTheLock) {
  for (const char* name : {"a", "b", "other"}) std::filesystem::create_directory(dir.file(name));
  writeWhole(dir.file("other/real.dta"), kOld);
  std::filesystem::create_symlink("../other/real.dta", dir.file("a/DUEMARK.DTA"));
  std::filesystem::create_symlink("../a/DUEMARK.DTA", dir.file("b/DUEMARK.DTA"));
  // The temporary directory's own path may contain links, so the expected value is resolved in the
  // same way as the one it is compared with.
  const std::string other = std::filesystem::canonical(dir.file("other")).string();
  FileStore a(dir.file("a")), b(dir.file("b"));
  EXPECT_EQ(a.lockDirectory(), other);
  EXPECT_EQ(b.lockDirectory(), other);
  // A data file that is no link leaves the directory as it was given, unresolved.
  EXPECT_EQ(FileStore(dir.file("other")).lockDirectory(), dir.file("other"));

  DirectoryLock first, second;
  ASSERT_EQ(said(first.take(a.lockDirectory())), "ok");
  // b gets to the file through a's link, two steps away, and still meets the lock that was taken
  // for a.
  EXPECT_EQ(said(second.take(b.lockDirectory())),
            "another copy of duemark is already using the directory " + other +
                "; DUEMARK.DTA is in use");
  EXPECT_FALSE(second.held());

  // The save replaces the file at the end of the links, in the locked directory.
  ASSERT_EQ(readStatus(a.read()), "ok");
  EXPECT_EQ(outcome(a.replace(kNew)), "saved");
  EXPECT_EQ(readWhole(dir.file("other/real.dta")), kNew);
  EXPECT_TRUE(std::filesystem::is_symlink(dir.file("a/DUEMARK.DTA")));
  EXPECT_TRUE(std::filesystem::is_symlink(dir.file("b/DUEMARK.DTA")));
  EXPECT_EQ(listing(dir.file("other")), "real.dta");
}

TEST_F(DirectoryLockTest, LockOutlivesTheReplacementOfTheDataFile) {
  DirectoryLock lock, other;
  ASSERT_EQ(said(lock.take(dir.path())), "ok");
  // A save puts another file under the name, so a lock on the file alone would stay with the old
  // one. The directory remains the same through both saves.
  ASSERT_EQ(outcome(FileStore(dir.path()).replace(kNew)), "saved");
  ASSERT_EQ(outcome(FileStore(dir.path()).replace(kOld)), "saved");
  EXPECT_FALSE(other.take(dir.path()).ok());
  EXPECT_FALSE(other.held());
}

TEST_F(DirectoryLockTest, LockOfAnotherProcessEndsWithIt) {
  // ready tells the parent that the child has tried the lock; release keeps the child alive until
  // the parent has seen its own attempt refused.
  int ready[2], release[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(release), 0);
  const pid_t child = fork();
  if (child == 0) {
    DirectoryLock lock;
    char byte = lock.take(dir.path()).ok() && lock.held() ? 'y' : 'n';
    // Sent whether the lock was taken or not, so the parent does not wait in vain and can tell the
    // two apart.
    ssize_t ignored = write(ready[1], &byte, 1);
    ignored = read(release[0], &byte, 1);
    (void)ignored;
    _exit(0);  // no destructor: the kernel must drop the lock
  }
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  ASSERT_EQ(byte, 'y');
  {
    // A refused lock must also count as not held; the inner block ends it before the child lets
    // go.
    DirectoryLock mine;
    EXPECT_FALSE(mine.take(dir.path()).ok());
    EXPECT_FALSE(mine.held());
  }
  ASSERT_EQ(write(release[1], "x", 1), 1);
  int status = 0;
  // The end of the child is waited for, since the byte just sent does not say that it has gone.
  waitpid(child, &status, 0);
  DirectoryLock after;
  EXPECT_EQ(said(after.take(dir.path())), "ok");
  EXPECT_TRUE(after.held());
  for (int fd : {ready[0], ready[1], release[0], release[1]}) close(fd);
}

TEST_F(DirectoryLockTest, MissingDirectoryIsAClearError) {
  DirectoryLock lock;
  // The message names the path, so it differs from the one for a directory that is in use, and
  // nothing is held afterwards.
  EXPECT_EQ(said(lock.take(dir.path() + "/gone")),
            "cannot open the directory " + dir.path() + "/gone: No such file or directory");
  EXPECT_FALSE(lock.held());
}

}  // namespace
}  // namespace duemark
