#include "system/lp_printer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "system/stop_signals.h"
#include "system_test_util.h"

namespace duemark {
namespace {

using namespace std::chrono_literals;
using test::readWhole;
using test::TempDir;
using test::writeWhole;

// Long enough for any fake below that finishes, short enough that one that
// hangs fails the test at once instead of waiting the program's 30 s.
constexpr auto kTestLimit = 5s;

// What a print said: "" when it printed, else its message.
std::string printed(const Result& result) { return result.ok() ? "" : result.message(); }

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
  // lp's pid, which a fake writes first with `echo $$ >pid`; its process
  // group has the same number (lp leads a session of its own).
  pid_t lpGroup() const {
    return static_cast<pid_t>(std::atoi(readWhole(out.file("pid")).c_str()));
  }
  std::string recordPid() const { return "echo $$ >" + out.file("pid") + "\n"; }
  // Shell functions for a fake: `linger [setsid]` runs a process that
  // writes its pid to the file `pids` and sleeps for ever (in a session of
  // its own after setsid); `waitfor N` waits until N of them have.
  std::string lingering() const {
    return "pids=" + out.file("pids") +
           "\nlinger() { \"$@\" sh -c 'echo $$ >>\"$1\"; exec sleep 100000' linger \"$pids\"; }"
           "\nwaitfor() { until [ \"$(cat \"$pids\" 2>/dev/null | wc -l)\" -ge \"$1\" ]; do sleep "
           "0.01; done; }\n";
  }
  std::vector<pid_t> lingerers() const {
    std::istringstream lines(readWhole(out.file("pids")));
    std::vector<pid_t> pids;
    for (pid_t pid = 0; lines >> pid;) pids.push_back(pid);
    return pids;
  }

  TempDir bin, out;

 private:
  std::string oldPath_;
};

const std::string kLines = "RNT, 450 , 3 , 1 , 1985 \r\nGAS, 12.5 , 3 , 9 , 2005 \r\n";

std::string manyLines(std::size_t lines) {
  std::string many;
  for (std::size_t i = 0; i < lines / 2; ++i) many += kLines;
  return many;
}

// A process of `group` that has not ended (a zombie has).
bool groupHasLiveProcess(pid_t group) {
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    std::ifstream in(entry.path() / "stat");
    std::string stat;
    if (!std::getline(in, stat)) continue;
    const auto close = stat.rfind(')');
    if (close == std::string::npos) continue;
    char state = 0;
    long parent = 0, processGroup = 0;
    if (std::sscanf(stat.c_str() + close + 1, " %c %ld %ld", &state, &parent, &processGroup) == 3 &&
        processGroup == group && state != 'Z') {
      return true;
    }
  }
  return false;
}

// A process that has not ended (a zombie has).
bool isRunning(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat;
  if (!std::getline(in, stat)) return false;
  const auto close = stat.rfind(')');
  return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] != 'Z';
}

// Checks that `pid` has ended, and ends it (with the group it leads) where
// it has not.
void expectEnded(pid_t pid, const std::string& what) {
  if (!isRunning(pid)) return;
  ADD_FAILURE() << what << ": process " << pid << " still runs";
  kill(-pid, SIGKILL);
  kill(pid, SIGKILL);
}

// Members killed with SIGKILL take a moment to die; waits up to 5 s.
bool groupEnds(pid_t group) {
  if (group <= 1) return false;
  for (int i = 0; i < 250 && groupHasLiveProcess(group); ++i) std::this_thread::sleep_for(20ms);
  return !groupHasLiveProcess(group);
}

TEST_F(LpPrinterTest, HandsTheBytesToLpOnItsStandardInput) {
  fakeLp("cat >" + out.file("received") +
         "\nfd1=$(readlink /proc/$$/fd/1)\nfd2=$(readlink /proc/$$/fd/2)" + "\necho \"$fd1\" >" +
         out.file("stdout") + "\necho \"$fd2\" >" + out.file("stderr") + "\necho \"$#\" >" +
         out.file("arguments") + "\necho request id is lp-1; echo warning >&2");
  // A warning on standard error from an lp that succeeds is no error.
  EXPECT_EQ(printed(LpPrinter(-1, kTestLimit).print(kLines, {})), "");
  EXPECT_EQ(received(), kLines);
  // Its chatter goes nowhere near the screen: standard error is read by the
  // program, standard output is thrown away.
  EXPECT_EQ(readWhole(out.file("stdout")), "/dev/null\n");
  EXPECT_EQ(readWhole(out.file("stderr")).rfind("pipe:", 0), 0u) << readWhole(out.file("stderr"));
  EXPECT_EQ(readWhole(out.file("arguments")), "0\n");
}

TEST_F(LpPrinterTest, MoreThanAPipeFull) {
  const std::string many = manyLines(100'000);
  fakeLp("cat >" + out.file("received"));
  EXPECT_EQ(printed(LpPrinter(-1, kTestLimit).print(many, {})), "");
  EXPECT_EQ(received(), many);
}

TEST_F(LpPrinterTest, MissingLp) {
  setenv("PATH", out.path().c_str(), 1);  // a directory without lp
  EXPECT_EQ(printed(LpPrinter(-1, kTestLimit).print(kLines, {})), "PRINTER ERROR: lp not found");
}

TEST_F(LpPrinterTest, FailingLpIsReportedWithTheFirstLineOfItsStandardError) {
  struct Case {
    std::string body;
    std::string message;
  };
  const std::string longTail(200, 'x');
  const Case cases[] = {
      {"cat >/dev/null; exit 1", "PRINTER ERROR: lp exit status 1"},
      {"cat >/dev/null; exit 3", "PRINTER ERROR: lp exit status 3"},
      {"kill -9 $$", "PRINTER ERROR: lp ended by signal 9"},
      // Controls become '?', a tab a blank; the line is whole (the screen
      // fits it to its row).
      {"printf 'lp: \\033[2J\\033[31mno\\tdefault\\a destination " + longTail +
           "\\r\\nnext\\n' >&2; exit 1",
       "PRINTER ERROR: lp: ?[2J?[31mno default? destination " + longTail},
      // Blank lines are passed over; only the first line that says something.
      {"printf '\\n  \\r\\n  lp: scheduler not responding  \\nlp: second\\n' >&2; exit 1",
       "PRINTER ERROR: lp: scheduler not responding"},
      // UTF-8 shows in the screen's code page where it has the glyph.
      {"printf 'lp: Drucker nicht verf\\303\\274gbar \\342\\202\\254 \\377\\n' >&2; exit 2",
       "PRINTER ERROR: lp: Drucker nicht verf\x81gbar ? ?"},
      {"echo 'lp: killed' >&2; kill -9 $$", "PRINTER ERROR: lp: killed"},
      // Far more than a pipe full on standard error: lp is not kept waiting,
      // and the first 4 KiB of it are kept.
      {"head -c 1000000 /dev/zero | tr '\\0' e >&2; exit 1",
       "PRINTER ERROR: " + std::string(4096, 'e')},
  };
  for (const Case& c : cases) {
    fakeLp(c.body);
    const std::string message = printed(LpPrinter(-1, kTestLimit).print(kLines, {}));
    EXPECT_EQ(message, c.message) << c.body;
  }
}

TEST_F(LpPrinterTest, LpThatStopsReadingIsAnErrorAndNotTheEndOfTheProgram) {
  const std::string many = manyLines(100'000);
  const char* bodies[] = {
      "exit 0",
      // Closes its standard input early and goes on for a while.
      "exec 0<&-; sleep 0.3; exit 0",
  };
  for (const char* body : bodies) {
    fakeLp(body);
    EXPECT_EQ(printed(LpPrinter(-1, kTestLimit).print(many, {})),
              "PRINTER ERROR: lp stopped reading")
        << body;
    // SIGPIPE is back to what it was.
    struct sigaction now {};
    sigaction(SIGPIPE, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_DFL);
  }
}

// A program started with SIGCHLD ignored (it is inherited) still prints
// every line and learns lp's exit status.
TEST_F(LpPrinterTest, SigchldIgnoredByWhoStartedTheProgram) {
  const std::string many = manyLines(100'000);
  fakeLp("cat >" + out.file("received") + "; exit 3");
  std::signal(SIGCHLD, SIG_IGN);
  const std::string message = printed(LpPrinter(-1, kTestLimit).print(many, {}));
  struct sigaction now {};
  sigaction(SIGCHLD, nullptr, &now);
  std::signal(SIGCHLD, SIG_DFL);
  EXPECT_EQ(message, "PRINTER ERROR: lp exit status 3");
  EXPECT_EQ(received(), many);
  EXPECT_EQ(now.sa_handler, SIG_IGN);  // put back as it was
}

TEST_F(LpPrinterTest, LpThatNeverFinishesIsStoppedWithItsWholeProcessGroup) {
  const std::string many = manyLines(100'000);
  const char* bodies[] = {
      // Never reads: the lines fill the pipe.
      "sleep 100000",
      // Reads every line, then never ends.
      "cat >/dev/null; sleep 100000",
      // Shrugs off SIGTERM (its child too): SIGKILL must follow.
      "trap '' TERM; sleep 100000",
      // Closes its standard error first.
      "exec 2>&-; sleep 100000 & wait",
  };
  for (const char* body : bodies) {
    fakeLp(recordPid() + body);
    EXPECT_EQ(printed(LpPrinter(-1, 1s).print(many, {})),
              "PRINTER ERROR: lp did not finish in 1 s and was stopped")
        << body;
    EXPECT_TRUE(groupEnds(lpGroup())) << body;
    // Reaped: no zombie child is left behind.
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1) << body;
  }
}

// No process that a print started is left once the print is over: not one
// that lp left behind when it ended, nor one in a session of its own, nor
// one whose parent ended first, nor one that shrugs off SIGTERM; each is
// reaped, too. A child that the program had before the print (one it
// inherited when it was started) is none of the print's and stays.
TEST_F(LpPrinterTest, NoProcessThatAPrintStartedOutlivesIt) {
  struct Case {
    std::string body;
    std::chrono::milliseconds limit;
    std::string message;
  };
  const Case cases[] = {
      {"linger & waitfor 1; exit 0", kTestLimit, ""},
      {"linger setsid & linger & waitfor 2; exit 0", kTestLimit, ""},
      {"(linger &); waitfor 1; exit 0", kTestLimit, ""},
      {"(trap '' TERM; linger) & waitfor 1; exit 2", kTestLimit, "PRINTER ERROR: lp exit status 2"},
      {"(linger setsid & wait) & waitfor 1; sleep 100000", 1s,
       "PRINTER ERROR: lp did not finish in 1 s and was stopped"},
  };
  const pid_t earlier = fork();
  ASSERT_GE(earlier, 0);
  if (earlier == 0) {
    pause();
    _exit(0);
  }
  for (const Case& c : cases) {
    std::remove(out.file("pids").c_str());
    fakeLp(lingering() + c.body);
    EXPECT_EQ(printed(LpPrinter(-1, c.limit).print(kLines, {})), c.message) << c.body;
    const std::vector<pid_t> started = lingerers();
    EXPECT_FALSE(started.empty()) << c.body;
    for (pid_t pid : started) expectEnded(pid, c.body);
    EXPECT_TRUE(isRunning(earlier)) << c.body;
    // Reaped: the one child left is the earlier one, unreaped.
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), 0) << c.body;
  }
  kill(earlier, SIGKILL);
  waitpid(earlier, nullptr, 0);
}

// A fault of the program while lp hangs: lp and what it started end with
// the program, and the fault then goes on to the handler from before the
// print (here one that writes "reset" to a pipe, as the terminal's restore
// writes its reset).
int g_faultReport = -1;
extern "C" void reportFault(int signal) {
  ssize_t ignored = write(g_faultReport, "reset", 5);
  (void)ignored;
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

TEST_F(LpPrinterTest, FaultDuringAPrintEndsItsProcessesAndGoesOn) {
  for (int signal : {SIGABRT, SIGSEGV, SIGBUS}) {
    const std::string name = strsignal(signal);
    std::remove(out.file("pids").c_str());
    std::remove(out.file("pid").c_str());
    fakeLp(lingering() + recordPid() + "(linger setsid & wait) & waitfor 1; kill -" +
           std::to_string(signal) + " $PPID; sleep 100000");
    int report[2];
    ASSERT_EQ(pipe2(report, O_CLOEXEC), 0);  // lp must not hold it open
    const pid_t printing = fork();
    ASSERT_GE(printing, 0);
    if (printing == 0) {
      close(report[0]);
      g_faultReport = report[1];
      std::signal(signal, reportFault);
      (void)LpPrinter(-1, 60s).print(kLines, {});
      _exit(0);
    }
    close(report[1]);
    std::string said;
    char buffer[64];
    for (ssize_t n; (n = read(report[0], buffer, sizeof buffer)) > 0;) said.append(buffer, n);
    close(report[0]);
    int status = 0;
    waitpid(printing, &status, 0);
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer's own handler owns these and ends the run its own way.
    const bool sanitizerOwnsIt = signal != SIGABRT;
#else
    const bool sanitizerOwnsIt = false;
#endif
    if (!sanitizerOwnsIt) {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << name << ": " << status;
      EXPECT_EQ(said, "reset") << name;
    }
    expectEnded(lpGroup(), name);
    const std::vector<pid_t> started = lingerers();
    EXPECT_EQ(started.size(), 1u) << name;
    for (pid_t pid : started) expectEnded(pid, name);
  }
}

// The break key: the print asks whether it was pressed at the start and
// whenever a key comes in while lp runs; yes stops the print at once, with
// all it started, and a key that is no break leaves it going.
TEST_F(LpPrinterTest, TheBreakKeyStopsAPrintAtOnce) {
  struct Case {
    std::string name;
    std::string body;
    bool breakBeforeThePrint;
    bool keyIsBreak;
    std::string message;
  };
  const std::string keyboard = out.file("keyboard");
  const std::string seen = out.file("seen");
  const Case cases[] = {
      {"pressed before", "linger; exit 0", true, true, "PRINTER ERROR: printing stopped"},
      {"pressed during",
       "(linger setsid & wait) & waitfor 1; echo k >" + keyboard + "; sleep 100000", false, true,
       "PRINTER ERROR: printing stopped"},
      {"another key",
       "linger & waitfor 1; echo k >" + keyboard + "; until [ -e " + seen +
           " ]; do sleep 0.01; done; exit 0",
       false, false, ""},
  };
  ASSERT_EQ(mkfifo(keyboard.c_str(), 0600), 0);
  // Read and write, so that it never reads as ended.
  const int typed = open(keyboard.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(typed, 0);
  for (const Case& c : cases) {
    std::remove(out.file("pids").c_str());
    std::remove(seen.c_str());
    fakeLp(lingering() + c.body);
    int asked = 0;
    bool keyCame = false;
    auto breakPressed = [&] {
      ++asked;
      char key[16];
      if (read(typed, key, sizeof key) > 0) {
        keyCame = true;
        writeWhole(seen, "");
        return c.keyIsBreak;
      }
      return c.breakBeforeThePrint;
    };
    EXPECT_EQ(printed(LpPrinter(-1, kTestLimit, typed).print(kLines, breakPressed)), c.message)
        << c.name;
    EXPECT_EQ(keyCame, !c.breakBeforeThePrint) << c.name;
    EXPECT_EQ(asked, c.breakBeforeThePrint ? 1 : 2) << c.name;
    const std::vector<pid_t> started = lingerers();
    EXPECT_EQ(started.size(), c.breakBeforeThePrint ? 0u : 1u) << c.name;
    for (pid_t pid : started) expectEnded(pid, c.name);
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1) << c.name;
  }
  close(typed);
}

// A child process installs the real stop signals and prints into an lp that
// never finishes; the signal must end the print at once (the time limit is a
// minute), and the stop flag stays set for the program's own way out.
TEST_F(LpPrinterTest, StopSignalEndsThePrintAndLpsProcessGroup) {
  struct Case {
    int signal;
    bool beforeThePrint;  // arrived before the print began: lp is not even started
  };
  const Case cases[] = {{SIGTERM, false}, {SIGHUP, false}, {SIGINT, false}, {SIGTERM, true}};
  const std::string many = manyLines(100'000);
  for (const Case& c : cases) {
    const std::string name = std::to_string(c.signal) + (c.beforeThePrint ? " before" : " during");
    std::remove(out.file("pid").c_str());
    // The fake signals the printing process itself ($PPID), so the signal
    // may land before the wait has begun as well as in it.
    fakeLp(recordPid() + "kill -" + std::to_string(c.signal) + " $PPID; sleep 100000");
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    const pid_t printing = fork();
    ASSERT_GE(printing, 0);
    if (printing == 0) {
      close(report[0]);
      installStopSignals();
      if (c.beforeThePrint) raise(c.signal);
      std::string said = printed(LpPrinter(stopSignalFd(), 60s).print(many, {}));
      said += " signal=" + std::to_string(stopSignal());
      ssize_t ignored = write(report[1], said.data(), said.size());
      (void)ignored;
      _exit(0);
    }
    close(report[1]);
    std::string said;
    struct pollfd reading = {report[0], POLLIN, 0};
    while (poll(&reading, 1, 20'000) > 0) {
      char buffer[256];
      const ssize_t n = read(report[0], buffer, sizeof buffer);
      if (n <= 0) break;
      said.append(buffer, static_cast<std::size_t>(n));
    }
    close(report[0]);
    kill(printing, SIGKILL);  // only if it hangs: the report came or 20 s went by
    int status = 0;
    waitpid(printing, &status, 0);
    EXPECT_EQ(said, "PRINTER ERROR: printing stopped signal=" + std::to_string(c.signal)) << name;
    if (c.beforeThePrint) {
      EXPECT_FALSE(std::filesystem::exists(out.file("pid"))) << name;
    } else {
      EXPECT_TRUE(groupEnds(lpGroup())) << name;
    }
  }
}

}  // namespace
}  // namespace duemark
