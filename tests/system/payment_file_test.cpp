/*
 * Checks appending payment lines to DUEMARK.PAID and taking them back, by comparing the record's
 * whole bytes and the directory's listing in temporary directories. A save appends first and
 * replaces the data file afterwards, so the lines can be undone until keep() settles them:
 * takeBack() does it in the running program, recoverInterruptedSave() at the next start. A
 * PaymentFile built on a FileStore leaves a marker on disk between those steps, and recovery works
 * from it; one built on a plain directory leaves none. FullDisk replaces the write step to make an
 * append fail partway.
 */
#include "system/payment_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "system_test_util.h"

namespace duemark {
namespace {

using test::listing;
using test::readWhole;
using test::TempDir;
using test::writeWhole;

// 32 bytes with its line end, and kLine below is 33; the byte budgets of the full disk tests count
// against these lengths.
constexpr std::string_view kHeader = "paid_on,due_on,name,amount,uid\r\n";
const std::string kLine = "2026-12-24,2026-12-22,RNT,450,U\r\n";

// Folds a result into one string, so that a failed expectation prints the message and not just
// false.
std::string outcome(const Result& result) {
  return result.ok() ? "saved" : "failed: " + result.message();
}

// The second append goes through the same object and must find the header already there: the
// record ends up as 32 + 33 + 33 = 98 bytes, with one header.
TEST(PaymentFile, TheFirstPaymentsComeUnderTheHeaderAndLaterOnesAfterThem) {
  TempDir dir;
  PaymentFile file(dir.path());
  EXPECT_TRUE(file.read().missing);
  EXPECT_EQ(outcome(file.append(kHeader, kLine)), "saved");
  EXPECT_EQ(outcome(file.append(kHeader, kLine)), "saved");
  EXPECT_EQ(readWhole(dir.file("DUEMARK.PAID")), std::string(kHeader) + kLine + kLine);
  const FileRead read = file.read();
  EXPECT_TRUE(read.result.ok() && !read.missing);
  EXPECT_EQ(read.bytes, std::string(kHeader) + kLine + kLine);
}

TEST(PaymentFile, WhatTheRecordHeldStaysAndALineCutShortIsClosed) {
  struct Case {
    const char* what;
    std::string held, after;
  };
  // A line end is added only where the last byte is not a newline, so a record ending in a bare LF
  // gets none. The last case gives its length, 4, because a string built from the literal alone
  // would stop at the NUL.
  const Case cases[] = {
      {"an empty file gets the header", "", std::string(kHeader) + kLine},
      {"lines without a header", kLine, kLine + kLine},
      {"a line cut short", "2026-12-24,2026-1", "2026-12-24,2026-1\r\n" + kLine},
      {"LF line ends and anything", std::string("x\0y\n", 4), std::string("x\0y\n", 4) + kLine},
  };
  for (const Case& c : cases) {
    TempDir dir;
    writeWhole(dir.file("DUEMARK.PAID"), c.held);
    EXPECT_EQ(outcome(PaymentFile(dir.path()).append(kHeader, kLine)), "saved") << c.what;
    EXPECT_EQ(readWhole(dir.file("DUEMARK.PAID")), c.after) << c.what;
  }
}

// An append that followed the link would write into a file that is not the record, so the target's
// bytes are checked as well as the message. Reading through the link is refused too.
TEST(PaymentFile, ALinkOrADirectoryInItsPlaceIsRefusedAndLeftAsItWas) {
  TempDir dir;
  writeWhole(dir.file("elsewhere"), "kept");
  ASSERT_EQ(symlink("elsewhere", dir.file("DUEMARK.PAID").c_str()), 0);
  PaymentFile file(dir.path());
  EXPECT_EQ(outcome(file.append(kHeader, kLine)),
            "failed: CANNOT SAVE DUEMARK.PAID: it is not a regular file");
  EXPECT_FALSE(file.read().result.ok());
  EXPECT_EQ(readWhole(dir.file("elsewhere")), "kept");

  TempDir other;
  ASSERT_EQ(mkdir(other.file("DUEMARK.PAID").c_str(), 0755), 0);
  EXPECT_EQ(outcome(PaymentFile(other.path()).append(kHeader, kLine)),
            "failed: CANNOT SAVE DUEMARK.PAID: Is a directory");
}

TEST(PaymentFile, ANewRecordIsAsPrivateAsTheFileTheDataFileIs) {
  struct Case {
    const char* what;
    bool link;
  };
  for (const Case c : {Case{"the data file", false}, Case{"a link to a file elsewhere", true}}) {
    TempDir dir, elsewhere;
    const std::string bills = c.link ? elsewhere.file("bills.dta") : dir.file("DUEMARK.DTA");
    writeWhole(bills, "");
    // Set explicitly, since the mode of a file just written depends on the umask.
    ASSERT_EQ(chmod(bills.c_str(), 0600), 0);
    if (c.link) {
      ASSERT_EQ(symlink(bills.c_str(), dir.file("DUEMARK.DTA").c_str()), 0);
    }
    const FileStore store(dir.path());
    ASSERT_EQ(outcome(PaymentFile(store).append(kHeader, kLine)), "saved");
    // Beside the file the data file is, in the directory the lock covers.
    const std::string record = (c.link ? elsewhere : dir).file("DUEMARK.PAID");
    struct stat info {};
    ASSERT_EQ(stat(record.c_str(), &info), 0) << c.what;
    EXPECT_EQ(info.st_mode & 0777, 0600u) << c.what;
  }
}

// A disk that fills up after `okBytes`.
class FullDisk : public PaymentFile {
 public:
  FullDisk(std::string directory, std::size_t okBytes)
      : PaymentFile(std::move(directory)), left_(okBytes) {}

 protected:
  // The budget spans all calls on one object. With 5 bytes left, a write of 32 puts down 5 and
  // returns 5, as a real short write does; the next call returns -1. errno must be set, as the
  // expected message is the text for ENOSPC.
  ssize_t writeSome(int fd, const char* data, std::size_t size) override {
    if (left_ == 0) {
      errno = ENOSPC;
      return -1;
    }
    const std::size_t n = std::min(size, left_);
    left_ -= n;
    return ::write(fd, data, n);
  }

 private:
  std::size_t left_;
};

TEST(PaymentFile, AFailedWriteLeavesTheRecordAsItWas) {
  struct Case {
    const char* what;
    std::optional<std::string> held;  // none: no record yet
    std::size_t okBytes;
  };
  // The second budget is 32 + 5 = 37 bytes: the whole header and the first 5 bytes of the line. In
  // the last case the one byte goes to the CR that starts closing the unfinished line, so that
  // byte has to be undone as well.
  const Case cases[] = {
      {"a new record, cut in its header", std::nullopt, 5},
      {"a new record, cut in the line", std::nullopt, kHeader.size() + 5},
      {"a record, cut in the line", std::string(kHeader) + kLine, 5},
      {"a record whose last line was not ended", std::string(kHeader) + "2026-12", 1},
  };
  for (const Case& c : cases) {
    TempDir dir;
    if (c.held) writeWhole(dir.file("DUEMARK.PAID"), *c.held);
    EXPECT_EQ(outcome(FullDisk(dir.path(), c.okBytes).append(kHeader, kLine)),
              "failed: CANNOT SAVE DUEMARK.PAID: No space left on device")
        << c.what;
    // An exact listing: a record that the failed append created must be gone, not left empty, and
    // nothing else may stay beside it.
    EXPECT_EQ(listing(dir.path()), c.held ? "DUEMARK.PAID" : "") << c.what;
    if (c.held) {
      EXPECT_EQ(readWhole(dir.file("DUEMARK.PAID")), *c.held) << c.what;
    }
  }
}

TEST(PaymentFile, WhatAnAppendAddedIsTakenBackOnceAndOnlyFromItsOwnFile) {
  TempDir dir;
  // The append adds 2 bytes to close this line and then 33 more; taking back must remove all 35,
  // not just the new line.
  const std::string held = std::string(kHeader) + kLine + "2026-12";  // no last line end
  writeWhole(dir.file("DUEMARK.PAID"), held);
  PaymentFile file(dir.path());
  EXPECT_EQ(outcome(file.takeBack()), "saved") << "nothing appended yet";
  ASSERT_EQ(outcome(file.append(kHeader, kLine)), "saved");
  // Without this, an append that wrote nothing would pass the comparison below.
  ASSERT_NE(readWhole(dir.file("DUEMARK.PAID")), held);
  EXPECT_EQ(outcome(file.takeBack()), "saved");
  EXPECT_EQ(readWhole(dir.file("DUEMARK.PAID")), held);
  EXPECT_EQ(outcome(file.takeBack()), "saved");
  EXPECT_EQ(readWhole(dir.file("DUEMARK.PAID")), held) << "taken back once";

  // A new record goes again.
  TempDir fresh;
  PaymentFile made(fresh.path());
  ASSERT_EQ(outcome(made.append(kHeader, kLine)), "saved");
  EXPECT_EQ(outcome(made.takeBack()), "saved");
  EXPECT_EQ(listing(fresh.path()), "");

  // One cut shorter since is not made longer, nor one that went away made again.
  ASSERT_EQ(outcome(file.append(kHeader, kLine)), "saved");
  // Setting the old length again would pad the file with NULs, as truncate can also lengthen; it
  // must stay at 3 bytes.
  ASSERT_EQ(truncate(dir.file("DUEMARK.PAID").c_str(), 3), 0);
  EXPECT_EQ(outcome(file.takeBack()), "saved");
  EXPECT_EQ(readWhole(dir.file("DUEMARK.PAID")), held.substr(0, 3));
  ASSERT_EQ(outcome(made.append(kHeader, kLine)), "saved");
  ASSERT_EQ(unlink(fresh.file("DUEMARK.PAID").c_str()), 0);
  EXPECT_EQ(outcome(made.takeBack()), "saved");
  EXPECT_EQ(listing(fresh.path()), "");

  // One put in its place since is not the file the lines went to.
  ASSERT_EQ(outcome(file.append(kHeader, kLine)), "saved");
  writeWhole(dir.file("other"), "theirs");
  // The record was 3 bytes long before the last append and this file has 6, so a cut that went by
  // name and length alone would leave "the".
  ASSERT_EQ(rename(dir.file("other").c_str(), dir.file("DUEMARK.PAID").c_str()), 0);
  EXPECT_EQ(outcome(file.takeBack()), "saved");
  EXPECT_EQ(readWhole(dir.file("DUEMARK.PAID")), "theirs");
}

// A save appends to the record beside `dir`'s data file and is then
// stopped dead (kill -9) before it replaces the data file: the marker is
// left, and the next start finds it.
void appendAndStop(const TempDir& dir) {
  // The stop is imitated by letting both objects go out of scope with neither keep() nor
  // takeBack() called. Recovery depends on their destructors leaving the marker where it is.
  FileStore store(dir.path());
  ASSERT_TRUE(store.read().result.ok());
  PaymentFile record(store);
  ASSERT_EQ(outcome(record.append(kHeader, kLine)), "saved");
  ASSERT_NE(listing(dir.path()).find("DUEMARK.PAID.UNDO"), std::string::npos);
}

// Builds new objects, so nothing remembered from the save can help: recovery has only what is on
// disk.
PaymentFile::Recovery nextStart(const TempDir& dir) {
  const FileStore store(dir.path());
  return PaymentFile(store).recoverInterruptedSave();
}

// Replaces the data file as a save's rename does: another file takes the name.
void putNewDataFile(const TempDir& dir) {
  writeWhole(dir.file("new"), "GAS, 12 , 1 , 25 , 2026 \r\n");
  // Works whether or not the name was taken, so it serves the cases with and without an earlier
  // data file.
  ASSERT_EQ(rename(dir.file("new").c_str(), dir.file("DUEMARK.DTA").c_str()), 0);
}

TEST(PaymentFile, TheNextStartTakesBackTheLinesOfASaveWhoseRenameNeverHappened) {
  const std::string held = std::string(kHeader) + kLine;
  const std::string bills = "RNT, 450 , 12 , 22 , 2026 \r\n";
  struct Case {
    const char* what;
    bool dataBefore;                          // a data file when the save began
    std::optional<std::string> recordBefore;  // none: no record yet
    void (*meanwhile)(const TempDir&);        // after the stop, before the start
    bool cut;                                 // the lines go
  };
  const auto nothing = [](const TempDir&) {};
  // The lines go only where the data file is as the save found it (the same file, or still none),
  // the marker is whole, and the record is the file appended to and no shorter than before.
  // Otherwise the record is left alone, since the save may have gone through or the file may be
  // another's.
  const Case cases[] = {
      {"the data file is the one the save began with", true, held, nothing, true},
      {"still no data file", false, held, nothing, true},
      {"a record the save made", true, std::nullopt, nothing, true},
      {"the data file was replaced", true, held, putNewDataFile, false},
      {"a data file where there was none", false, held, putNewDataFile, false},
      {"the data file went away", true, held,
       [](const TempDir& d) { ASSERT_EQ(unlink(d.file("DUEMARK.DTA").c_str()), 0); }, false},
      {"the record is shorter than before the save", true, held,
       [](const TempDir& d) { ASSERT_EQ(truncate(d.file("DUEMARK.PAID").c_str(), 3), 0); }, false},
      {"another record in its place", true, held,
       [](const TempDir& d) {
         // The same 98 bytes that the stopped append left, so neither size nor content tells the
         // two apart; only the file's identity does.
         writeWhole(d.file("other"), std::string(kHeader) + kLine + kLine);
         ASSERT_EQ(rename(d.file("other").c_str(), d.file("DUEMARK.PAID").c_str()), 0);
       },
       false},
      {"a marker cut short", true, held,
       [](const TempDir& d) {
         const std::string marker = readWhole(d.file("DUEMARK.PAID.UNDO"));
         writeWhole(d.file("DUEMARK.PAID.UNDO"), marker.substr(0, marker.size() - 2));
       },
       false},
      {"a marker of something else", true, held,
       [](const TempDir& d) { writeWhole(d.file("DUEMARK.PAID.UNDO"), "record 1 2 3 old\n"); },
       false},
  };
  for (const Case& c : cases) {
    TempDir dir;
    if (c.dataBefore) writeWhole(dir.file("DUEMARK.DTA"), bills);
    if (c.recordBefore) writeWhole(dir.file("DUEMARK.PAID"), *c.recordBefore);
    appendAndStop(dir);
    const std::string appended = readWhole(dir.file("DUEMARK.PAID"));
    c.meanwhile(dir);
    // Read after the change made in between, because a record that is not cut must stay as the
    // start found it, not as the append left it.
    const std::string found = readWhole(dir.file("DUEMARK.PAID"));
    const PaymentFile::Recovery recovered = nextStart(dir);
    // Declining to cut is no failure: the result is ok in every case, and tookBack alone tells
    // whether lines went.
    EXPECT_TRUE(recovered.result.ok()) << c.what << ": " << recovered.result.message();
    EXPECT_EQ(recovered.tookBack, c.cut) << c.what;
    const std::string names = listing(dir.path());
    // The marker goes even when it was unusable or nothing was cut, so that a later start does not
    // act on it.
    EXPECT_EQ(names.find("UNDO"), std::string::npos) << c.what << ": " << names;
    if (c.cut && !c.recordBefore) {
      EXPECT_EQ(names.find("DUEMARK.PAID"), std::string::npos) << c.what << ": " << names;
    } else if (c.cut) {
      EXPECT_EQ(readWhole(dir.file("DUEMARK.PAID")), *c.recordBefore) << c.what;
    } else {
      EXPECT_EQ(readWhole(dir.file("DUEMARK.PAID")), found) << c.what;
    }
    // Guards the cases above: had the append changed nothing, an uncut record would look like one
    // taken back.
    EXPECT_NE(appended, c.recordBefore.value_or("")) << c.what;
  }
}

TEST(PaymentFile, TheMarkerGoesOnceTheSaveWentThroughOrItsLinesWereTakenBack) {
  TempDir dir;
  writeWhole(dir.file("DUEMARK.DTA"), "RNT, 450 , 12 , 22 , 2026 \r\n");
  FileStore store(dir.path());
  ASSERT_TRUE(store.read().result.ok());
  PaymentFile record(store);
  EXPECT_EQ(nextStart(dir).tookBack, false) << "no marker, nothing cut";
  ASSERT_EQ(outcome(record.append(kHeader, kLine)), "saved");
  EXPECT_EQ(listing(dir.path()), "DUEMARK.DTA DUEMARK.PAID DUEMARK.PAID.UNDO");
  putNewDataFile(dir);
  // Comes after the rename, the order a save needs: with the marker gone earlier, a stop in
  // between would leave lines that no start could take back.
  record.keep();
  EXPECT_EQ(listing(dir.path()), "DUEMARK.DTA DUEMARK.PAID");
  ASSERT_EQ(outcome(record.append(kHeader, kLine)), "saved");
  ASSERT_EQ(outcome(record.takeBack()), "saved");
  EXPECT_EQ(listing(dir.path()), "DUEMARK.DTA DUEMARK.PAID");
  // Only the second append is undone; the line settled by keep() stays.
  EXPECT_EQ(readWhole(dir.file("DUEMARK.PAID")), std::string(kHeader) + kLine);
  // A reader's record, beside no data file it replaces, has none.
  ASSERT_EQ(outcome(PaymentFile(dir.path()).append(kHeader, kLine)), "saved");
  EXPECT_EQ(listing(dir.path()), "DUEMARK.DTA DUEMARK.PAID");
}

}  // namespace
}  // namespace duemark
