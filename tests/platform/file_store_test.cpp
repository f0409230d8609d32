/*
 * Checks FileStore and DirectoryLock against a real temporary directory, judging by the bytes,
 * mode bits and names left on disk. A read gives a status, an error text and the bytes, while a
 * replace returns an empty string on success and a message otherwise. Several save tests compare
 * the directory listing too, so a leftover temporary file fails them. Failures are staged through
 * permissions, a directory in the file's place, or a subclass that overrides the write call.
 */
#include "platform/file_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "platform_test_util.h"

namespace duemark {
namespace {

using test::listing;
using test::readWhole;
using test::TempDir;
using test::writeWhole;

const std::string kOld = "OLD, 1 , 1 , 2 , 2005 \r\n\x1a";
// Bytes a text stream could mangle: a NUL, Ctrl-Z in the middle, CR alone.
const std::string kNew = std::string("RNT, 450 , 3 , 1 , 1985 \r\n\0\x1a\rEND", 33);

class FileStoreTest : public ::testing::Test {
 protected:
  TempDir dir;
  std::string data() const { return dir.file(kDataFileName); }
};

TEST_F(FileStoreTest, MissingFileReadsAsMissing) {
  FileRead read = FileStore(dir.path()).read();
  EXPECT_EQ(read.status, FileRead::Status::Missing);
  EXPECT_EQ(read.bytes, "");
}

TEST_F(FileStoreTest, ReadsEveryByte) {
  writeWhole(data(), kNew);
  FileRead read = FileStore(dir.path()).read();
  ASSERT_EQ(read.status, FileRead::Status::Ok) << read.error;
  // std::string equality goes by length, so the comparison runs past the NUL inside kNew, where a
  // C string would end after 26 bytes.
  EXPECT_EQ(read.bytes, kNew);
}

TEST_F(FileStoreTest, DirectoryOfThatNameIsAnErrorNotAnEmptyTable) {
  std::filesystem::create_directory(data());
  FileStore store(dir.path());
  FileRead read = store.read();
  EXPECT_EQ(read.status, FileRead::Status::Error);
  EXPECT_NE(read.error.find("directory"), std::string::npos) << read.error;

  EXPECT_EQ(store.replace(kNew), "CANNOT SAVE DUEMARK.DTA: Is a directory");
  EXPECT_TRUE(std::filesystem::is_directory(data()));
  EXPECT_EQ(listing(dir.path()), "DUEMARK.DTA");
}

TEST_F(FileStoreTest, UnreadableFileIsAnError) {
  writeWhole(data(), kOld);
  chmod(data().c_str(), 0);
  // Mode 0 does not stop root, hence the detour through test::unprivileged. The callback returns
  // one string, so status, error and bytes are joined with bars.
  const std::string result = test::unprivileged(dir.path(), [](const std::string& path) {
    FileRead read = FileStore(path).read();
    return std::to_string(static_cast<int>(read.status)) + "|" + read.error + "|" + read.bytes;
  });
  EXPECT_EQ(result, std::to_string(static_cast<int>(FileRead::Status::Error)) +
                        "|cannot read " + data() + ": Permission denied|");
}

TEST_F(FileStoreTest, ReplaceWritesTheNewBytesAndLeavesNoTemporaryFile) {
  writeWhole(data(), kOld);
  EXPECT_EQ(FileStore(dir.path()).replace(kNew), "");
  EXPECT_EQ(readWhole(data()), kNew);
  EXPECT_EQ(listing(dir.path()), "DUEMARK.DTA");
}

TEST_F(FileStoreTest, ReplaceCreatesAMissingFile) {
  // The umask belongs to the whole process, so it is set for this one call and put back at once. A
  // new file's usual 0666 less 022 gives the 0644 expected below.
  const mode_t previous = umask(022);
  EXPECT_EQ(FileStore(dir.path()).replace(kNew), "");
  umask(previous);
  EXPECT_EQ(readWhole(data()), kNew);
  struct stat info {};
  ASSERT_EQ(stat(data().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0644u);
}

TEST_F(FileStoreTest, ReplaceKeepsTheOldFilesPermissions) {
  writeWhole(data(), kOld);
  chmod(data().c_str(), 0600);
  EXPECT_EQ(FileStore(dir.path()).replace(kNew), "");
  struct stat info {};
  ASSERT_EQ(stat(data().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0600u);
}

TEST_F(FileStoreTest, ReplaceThroughASymbolicLinkKeepsTheLink) {
  TempDir elsewhere;
  const std::string target = elsewhere.file("bills.dta");
  writeWhole(target, kOld);
  std::filesystem::create_symlink(target, data());
  EXPECT_EQ(FileStore(dir.path()).replace(kNew), "");
  // Renaming over the link itself would turn it into a plain file and leave the target with the
  // old bytes.
  EXPECT_TRUE(std::filesystem::is_symlink(data()));
  EXPECT_EQ(readWhole(target), kNew);
  EXPECT_EQ(listing(elsewhere.path()), "bills.dta");
}

TEST_F(FileStoreTest, ReadOnlyDirectoryKeepsTheOldFile) {
  writeWhole(data(), kOld);
  // 0555 takes away write permission on the directory, so no name can be added or renamed in it,
  // while reading and listing still work for the checks below.
  chmod(dir.path().c_str(), 0555);
  const std::string result = test::unprivileged(dir.path(), [](const std::string& path) {
    return FileStore(path).replace(kNew);
  });
  EXPECT_EQ(result, "CANNOT SAVE DUEMARK.DTA: Permission denied");
  EXPECT_EQ(readWhole(data()), kOld);
  EXPECT_EQ(listing(dir.path()), "DUEMARK.DTA");
}

// A disk that fills up after `okBytes`, and one that takes three bytes a call.
class FaultyStore : public FileStore {
 public:
  FaultyStore(std::string directory, std::size_t okBytes, std::size_t chunk)
      : FileStore(std::move(directory)), left_(okBytes), chunk_(chunk) {}

 protected:
  // Passes at most the smallest of size, left_ and chunk_ on to the real write. With left_ 10 and
  // chunk_ 1000, a 33-byte request writes 10 bytes and the next call fails with ENOSPC.
  ssize_t writeSome(int fd, const char* bytes, std::size_t size) override {
    if (left_ == 0) {
      errno = ENOSPC;
      return -1;
    }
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
  EXPECT_EQ(store.replace(kNew), "CANNOT SAVE DUEMARK.DTA: No space left on device");
  EXPECT_EQ(readWhole(data()), kOld);
  EXPECT_EQ(listing(dir.path()), "DUEMARK.DTA");
}

TEST_F(FileStoreTest, ShortWritesAreContinued) {
  // Three bytes a call means at least eleven calls for the 33 bytes of kNew, so replace has to
  // resume after each short count.
  FaultyStore store(dir.path(), 1000, 3);
  EXPECT_EQ(store.replace(kNew), "");
  EXPECT_EQ(readWhole(data()), kNew);
}

TEST_F(FileStoreTest, MissingDirectoryIsASaveError) {
  const std::string message = FileStore(dir.path() + "/no-such-directory").replace(kNew);
  EXPECT_EQ(message, "CANNOT SAVE DUEMARK.DTA: No such file or directory");
  EXPECT_EQ(listing(dir.path()), "");
}

class DirectoryLockTest : public ::testing::Test {
 protected:
  TempDir dir;
};

TEST_F(DirectoryLockTest, SecondLockOnTheSameDirectoryIsRefused) {
  // Held by pointer so that it can be released mid-test. A lock owned by the process, like a POSIX
  // record lock, would let the second one through.
  auto first = std::make_unique<DirectoryLock>(dir.path());
  ASSERT_TRUE(first->held()) << first->error();
  EXPECT_EQ(first->error(), "");

  DirectoryLock second(dir.path());
  EXPECT_FALSE(second.held());
  EXPECT_NE(second.error().find("another copy of duemark"), std::string::npos) << second.error();

  first.reset();
  // The refused second lock is still alive here, so it must not keep anything that blocks the next
  // one.
  DirectoryLock third(dir.path());
  EXPECT_TRUE(third.held()) << third.error();
}

TEST_F(DirectoryLockTest, LockOutlivesTheReplacementOfTheDataFile) {
  DirectoryLock lock(dir.path());
  ASSERT_TRUE(lock.held());
  // A lock tied to the data file could be lost once a save puts another file under that name, so
  // two saves run before the lock is tried again.
  ASSERT_EQ(FileStore(dir.path()).replace(kNew), "");
  ASSERT_EQ(FileStore(dir.path()).replace(kOld), "");
  EXPECT_FALSE(DirectoryLock(dir.path()).held());
}

TEST_F(DirectoryLockTest, LockOfAnotherProcessEndsWithIt) {
  // The ready pipe tells the parent that the child has tried the lock; the release pipe keeps the
  // child alive until the parent has seen its own attempt refused.
  int ready[2], release[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(release), 0);
  const pid_t child = fork();
  if (child == 0) {
    DirectoryLock lock(dir.path());
    char byte = lock.held() ? 'y' : 'n';
    ssize_t ignored = write(ready[1], &byte, 1);
    ignored = read(release[0], &byte, 1);
    (void)ignored;
    _exit(0);  // no destructor: the kernel must drop the lock
  }
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  ASSERT_EQ(byte, 'y');
  {
    DirectoryLock mine(dir.path());
    EXPECT_FALSE(mine.held());
  }
  ASSERT_EQ(write(release[1], "x", 1), 1);
  int status = 0;
  // Waiting first guarantees that the child has ended and its descriptors are closed before the
  // lock is tried again.
  waitpid(child, &status, 0);
  DirectoryLock after(dir.path());
  EXPECT_TRUE(after.held()) << after.error();
  for (int fd : {ready[0], ready[1], release[0], release[1]}) close(fd);
}

TEST_F(DirectoryLockTest, MissingDirectoryIsAClearError) {
  DirectoryLock lock(dir.path() + "/gone");
  EXPECT_FALSE(lock.held());
  EXPECT_EQ(lock.error(),
            "cannot open the directory " + dir.path() + "/gone: No such file or directory");
}

}  // namespace
}  // namespace duemark
