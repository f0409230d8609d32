/*
 * Runs PaymentFile against real files in fresh temporary directories. The tests bring DUEMARK.PAID
 * into some state, append through the class, then compare the bytes on disk, the mode or the
 * failure message. FullDisk replaces the write step so that an append breaks off at a chosen byte.
 */
#include "system/payment_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "system_test_util.h"

namespace duemark {
namespace {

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
  // The header depends on the record being empty, not on its first line. Only held bytes without a
  // final line feed get "\r\n" first: "2026-1" is closed, "x\0y\n" is not. The length 4 keeps the
  // NUL, where a plain literal would end.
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
  // The target is relative, so it resolves to the file beside the link; the check of its bytes
  // shows that nothing was written through.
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

TEST(PaymentFile, ANewRecordIsAsPrivateAsTheDataFile) {
  TempDir dir;
  writeWhole(dir.file("DUEMARK.DTA"), "");
  // writeWhole leaves the mode to the umask (022 would give 0644), so the mode to be matched is
  // set explicitly.
  ASSERT_EQ(chmod(dir.file("DUEMARK.DTA").c_str(), 0600), 0);
  ASSERT_EQ(outcome(PaymentFile(dir.path()).append(kHeader, kLine)), "saved");
  struct stat info {};
  ASSERT_EQ(stat(dir.file("DUEMARK.PAID").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// A disk that fills up after `okBytes`.
class FullDisk : public PaymentFile {
 public:
  FullDisk(std::string directory, std::size_t okBytes)
      : PaymentFile(std::move(directory)), left_(okBytes) {}

 protected:
  // Writes short before it fails, as write() may: with 37 bytes left, a 65-byte request stores 37
  // and the next call gives ENOSPC.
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

TEST(PaymentFile, AFailedWriteSaysSoAndTheNextOneStartsOnALineOfItsOwn) {
  TempDir dir;
  // The budget is 32 + 5 = 37 bytes, so the header and "2026-" stay on disk, and the next append
  // must close that stub before its own line.
  EXPECT_EQ(outcome(FullDisk(dir.path(), kHeader.size() + 5).append(kHeader, kLine)),
            "failed: CANNOT SAVE DUEMARK.PAID: No space left on device");
  EXPECT_EQ(outcome(PaymentFile(dir.path()).append(kHeader, kLine)), "saved");
  EXPECT_EQ(readWhole(dir.file("DUEMARK.PAID")),
            std::string(kHeader) + kLine.substr(0, 5) + "\r\n" + kLine);
}

}  // namespace
}  // namespace duemark
