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

constexpr std::string_view kHeader = "paid_on,due_on,name,amount,uid\r\n";
const std::string kLine = "2026-12-24,2026-12-22,RNT,450,U\r\n";

std::string outcome(const Result& result) {
  return result.ok() ? "saved" : "failed: " + result.message();
}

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
    EXPECT_EQ(listing(dir.path()), c.held ? "DUEMARK.PAID" : "") << c.what;
    if (c.held) {
      EXPECT_EQ(readWhole(dir.file("DUEMARK.PAID")), *c.held) << c.what;
    }
  }
}

TEST(PaymentFile, WhatAnAppendAddedIsTakenBackOnceAndOnlyFromItsOwnFile) {
  TempDir dir;
  const std::string held = std::string(kHeader) + kLine + "2026-12";  // no last line end
  writeWhole(dir.file("DUEMARK.PAID"), held);
  PaymentFile file(dir.path());
  EXPECT_EQ(outcome(file.takeBack()), "saved") << "nothing appended yet";
  ASSERT_EQ(outcome(file.append(kHeader, kLine)), "saved");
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
  ASSERT_EQ(rename(dir.file("other").c_str(), dir.file("DUEMARK.PAID").c_str()), 0);
  EXPECT_EQ(outcome(file.takeBack()), "saved");
  EXPECT_EQ(readWhole(dir.file("DUEMARK.PAID")), "theirs");
}

}  // namespace
}  // namespace duemark
