/*
 * Runs LpPrinter against a shell script named lp, which the fixture writes into a temporary
 * directory at the head of PATH. The script body decides how much input is read and how the
 * process ends. Files written by the script are read right after print returns, so print must have
 * waited for it to finish.
 */
#include "platform/lp_printer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdlib>

#include "platform_test_util.h"

namespace duemark {
namespace {

using test::readWhole;
using test::TempDir;
using test::writeWhole;

// Puts a fake `lp` (a shell script body) first on PATH for one test.
class LpPrinterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* path = std::getenv("PATH");
    oldPath_ = path ? path : "";
    setenv("PATH", (bin.path() + ":" + oldPath_).c_str(), 1);
  }
  void TearDown() override { setenv("PATH", oldPath_.c_str(), 1); }

  void fakeLp(const std::string& body) {
    const std::string script = bin.file("lp");
    writeWhole(script, "#!/bin/sh\n" + body + "\n");
    chmod(script.c_str(), 0755);
  }
  std::string received() const { return readWhole(out.file("received")); }

  TempDir bin, out;

 private:
  std::string oldPath_;
};

const std::string kLines = "RNT, 450 , 3 , 1 , 1985 \r\nGAS, 12.5 , 3 , 9 , 2005 \r\n";

TEST_F(LpPrinterTest, HandsTheBytesToLpOnItsStandardInput) {
  // The links are read into variables before any echo is redirected. $$ stays the script's own
  // process even inside $(...), whose own descriptor 1 is a pipe.
  fakeLp("cat >" + out.file("received") + "\nfd1=$(readlink /proc/$$/fd/1)\nfd2=$(readlink /proc/$$/fd/2)" +
         "\necho \"$fd1\" >" + out.file("stdout") + "\necho \"$fd2\" >" + out.file("stderr") +
         "\necho \"$#\" >" +
         out.file("arguments") + "\necho request id is lp-1; echo warning >&2");
  EXPECT_EQ(LpPrinter().print(kLines), "");
  EXPECT_EQ(received(), kLines);
  // Its chatter goes nowhere near the screen.
  EXPECT_EQ(readWhole(out.file("stdout")), "/dev/null\n");
  EXPECT_EQ(readWhole(out.file("stderr")), "/dev/null\n");
  EXPECT_EQ(readWhole(out.file("arguments")), "0\n");
}

TEST_F(LpPrinterTest, MoreThanAPipeFull) {
  // A million bytes exceed what a pipe usually holds (64 KiB on Linux), so print must keep writing
  // while lp reads.
  std::string many;
  while (many.size() < 1'000'000) many += kLines;
  fakeLp("cat >" + out.file("received"));
  EXPECT_EQ(LpPrinter().print(many), "");
  EXPECT_EQ(received(), many);
}

TEST_F(LpPrinterTest, MissingLp) {
  setenv("PATH", out.path().c_str(), 1);  // a directory without lp
  EXPECT_EQ(LpPrinter().print(kLines), "PRINTER ERROR: lp not found");
}

TEST_F(LpPrinterTest, FailingLpIsReported) {
  struct Case {
    std::string body;
    std::string message;
  };
  // The first two bodies drain the input, so the exit status is the sole failure to report.
  const Case cases[] = {
      {"cat >/dev/null; exit 1", "PRINTER ERROR: lp exit status 1"},
      {"cat >/dev/null; exit 3", "PRINTER ERROR: lp exit status 3"},
      {"kill -9 $$", "PRINTER ERROR: lp ended by signal 9"},
  };
  for (const Case& c : cases) {
    fakeLp(c.body);
    EXPECT_EQ(LpPrinter().print(kLines), c.message) << c.body;
  }
}

TEST_F(LpPrinterTest, LpThatStopsReadingIsAnErrorAndNotTheEndOfTheProgram) {
  std::string many;
  while (many.size() < 1'000'000) many += kLines;
  // This lp exits 0 without reading, so success cannot be judged by the status alone; the large
  // input makes the write meet a closed pipe.
  fakeLp("exit 0");
  const std::string message = LpPrinter().print(many);
  EXPECT_EQ(message, "PRINTER ERROR: lp did not take the lines: Broken pipe");
  // SIGPIPE is back to what it was.
  struct sigaction now {};
  // A null new action only queries the handler.
  sigaction(SIGPIPE, nullptr, &now);
  EXPECT_EQ(now.sa_handler, SIG_DFL);
}

}  // namespace
}  // namespace duemark
