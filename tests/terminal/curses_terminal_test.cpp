// The real terminal on a pseudo-terminal: a child process runs
// CursesTerminal with the pty as its terminal, the test types bytes into the
// master side, reads what the child decoded from a report pipe, and reads
// what the child drew from the master.

#include "terminal/curses_terminal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vterm.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <functional>
#include <string>

#include "terminal/terminal_mapping.h"

namespace duemark {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kPatience = std::chrono::seconds(10);  // against a hang, not a speed check

class PtyChild {
 public:
  using Body = std::function<int(int report)>;

  PtyChild(Body body, const char* lang = "C.UTF-8", int rows = 25, int columns = 80) {
    int reportPipe[2];
    if (pipe(reportPipe) != 0) std::abort();
    struct winsize size {};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      close(reportPipe[0]);
      setenv("TERM", "xterm-256color", 1);
      setenv("LANG", lang, 1);
      unsetenv("LC_ALL");
      unsetenv("LC_CTYPE");
      _exit(body(reportPipe[1]));
    }
    close(reportPipe[1]);
    report_ = reportPipe[0];
    // Our own hold on the terminal, to read its modes after the child died.
    slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
  }

  // ICANON and ECHO of the terminal as the child left it (once it has
  // ended, as they were at its end).
  bool cooked() const { return reaped_ ? cookedAtEnd_ : cookedNow(); }

  ~PtyChild() {
    if (pid_ > 0 && !reaped_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    close(slave_);
    close(master_);
    close(report_);
  }

  void type(const std::string& bytes) {
    ssize_t ignored = write(master_, bytes.data(), bytes.size());
    (void)ignored;
  }

  // Waits for a report line holding `text`; returns the reports up to it.
  std::string waitReport(const std::string& text) {
    const auto deadline = Clock::now() + kPatience;
    while (reports_.find(text) == std::string::npos && Clock::now() < deadline) pump();
    const auto end = reports_.find(text);
    if (end == std::string::npos) {
      ADD_FAILURE() << "no report \"" << text << "\"; reports so far: " << reports_;
      return reports_;
    }
    std::string upTo = reports_.substr(0, end);
    reports_.erase(0, end + text.size());
    return upTo;
  }

  // Waits until the drawn output holds `text`.
  bool waitOutput(const std::string& text) {
    return waitUntil(
        [&text](const std::string& output) { return output.find(text) != std::string::npos; });
  }

  // Waits until `done` holds for the drawn output.
  bool waitUntil(const std::function<bool(const std::string&)>& done) {
    const auto deadline = Clock::now() + kPatience;
    while (!done(output_) && Clock::now() < deadline) pump();
    return done(output_);
  }

  // The terminal goes away, as when its window closes.
  void hangUp() {
    close(master_);
    master_ = -1;
  }

  const std::string& output() const { return output_; }
  void clearOutput() { output_.clear(); }
  pid_t pid() const { return pid_; }

  void resize(int rows, int columns) {
    struct winsize size {};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    ioctl(master_, TIOCSWINSZ, &size);  // the kernel sends SIGWINCH
  }

  int exitStatus() {
    const auto deadline = Clock::now() + kPatience;
    int status = 0;
    while (Clock::now() < deadline) {
      pump();
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        cookedAtEnd_ = cookedNow();
        reaped_ = true;
        readToEnd();
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
    }
    ADD_FAILURE() << "the child did not end";
    return -1;
  }

 private:
  bool cookedNow() const {
    struct termios modes {};
    return tcgetattr(slave_, &modes) == 0 && (modes.c_lflag & ICANON) && (modes.c_lflag & ECHO);
  }

  // The child's last bytes may still be on their way through the
  // pseudo-terminal when it is reaped. With our own hold on the terminal let
  // go too, the master gives them all and then fails (EIO), and the report
  // pipe ends.
  void readToEnd() {
    close(slave_);
    slave_ = -1;
    readUntilEnd(master_, output_);
    readUntilEnd(report_, reports_);
  }

  static void readUntilEnd(int fd, std::string& into) {
    if (fd < 0) return;
    const auto deadline = Clock::now() + kPatience;
    char buffer[4096];
    while (Clock::now() < deadline) {
      struct pollfd ready {
        fd, POLLIN, 0
      };
      if (poll(&ready, 1, 20) <= 0) continue;
      const ssize_t n = read(fd, buffer, sizeof buffer);
      if (n > 0) {
        into.append(buffer, static_cast<std::size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        return;
      }
    }
    ADD_FAILURE() << "no end of the child's output";
  }

  void pump() {
    // A closed master is left out of the poll (a negative fd is skipped).
    struct pollfd fds[2] = {{master_, POLLIN, 0}, {report_, POLLIN, 0}};
    if (poll(fds, 2, 20) <= 0) return;
    char buffer[4096];
    if (fds[0].revents & POLLIN) {
      const ssize_t n = read(master_, buffer, sizeof buffer);
      if (n > 0) output_.append(buffer, static_cast<std::size_t>(n));
    }
    if (fds[1].revents & POLLIN) {
      const ssize_t n = read(report_, buffer, sizeof buffer);
      if (n > 0) reports_.append(buffer, static_cast<std::size_t>(n));
    }
  }

  pid_t pid_ = -1;
  int master_ = -1;
  int report_ = -1;
  int slave_ = -1;
  bool reaped_ = false;
  bool cookedAtEnd_ = false;
  std::string output_;
  std::string reports_;
};

void say(int fd, const std::string& text) {
  ssize_t ignored = write(fd, text.data(), text.size());
  (void)ignored;
}

std::string describe(const Keystroke& key) {
  if (key.isMouse()) {
    static const char* const kActions[] = {"none", "click", "back", "forward"};
    return std::string(kActions[static_cast<int>(key.mouse.action)]) + "@" +
           std::to_string(key.mouse.row) + "," + std::to_string(key.mouse.column) + " ";
  }
  return std::to_string(key.code) + "," + std::to_string(key.scan) + " ";
}

struct KeyCase {
  const char* name;
  std::string typed;
  std::string decoded;
};

// Takes the terminal over; a refusal goes to standard error as the
// program says it, and the child then ends with 1 as the program does.
bool opened(CursesTerminal& terminal) {
  const Result open = terminal.open();
  if (!open.ok()) std::fprintf(stderr, "duemark: %s\n", open.message().c_str());
  return open.ok();
}

// Reports every key as "code,scan " and the break key as "break "; "!"
// ends a case with "|", "." ends the child.
int markKeys(int report) {
  CursesTerminal terminal;
  if (!opened(terminal)) return 1;
  say(report, "ready\n");
  std::deque<Keystroke> keys;
  for (;;) {
    if (terminal.readInput(100, keys)) say(report, "break ");
    while (!keys.empty()) {
      const Keystroke key = keys.front();
      keys.pop_front();
      if (key.code == '!')
        say(report, "|");
      else if (key.code == '.') {
        terminal.restore();
        return 0;
      } else {
        say(report, describe(key));
      }
    }
  }
}

TEST(CursesTerminal, DecodesEveryKeyOfTheTable) {
  const KeyCase cases[] = {
      {"letter", "a", "97,0 "},
      {"two keys in one read", "ab", "97,0 98,0 "},
      {"Enter as CR", "\r", "13,0 "},
      {"Enter as LF", "\n", "13,0 "},
      {"Backspace as DEL", "\x7f", "8,0 "},
      {"Backspace as ^H", "\x08", "8,0 "},
      {"Tab", "\t", "9,0 "},
      {"Ctrl-C is a key", "\x03", "3,0 "},
      {"UTF-8 letter of code page 437", "\xc3\xa9", "130,0 "},
      {"character code page 437 lacks: a refused key", "\xe2\x82\xac", "0,255 "},
      {"Up, application mode", "\x1bOA", "0,72 "},
      {"Up, normal mode", "\x1b[A", "0,72 "},
      {"Down", "\x1b[B", "0,80 "},
      {"Right", "\x1bOC", "0,77 "},
      {"Left", "\x1b[D", "0,75 "},
      {"Home", "\x1bOH", "0,71 "},
      {"Home, CSI H", "\x1b[H", "0,71 "},
      {"Home, VT220", "\x1b[1~", "0,71 "},
      {"End", "\x1bOF", "0,79 "},
      {"End, VT220", "\x1b[4~", "0,79 "},
      {"PgUp", "\x1b[5~", "0,73 "},
      {"PgDn", "\x1b[6~", "0,81 "},
      {"Ins", "\x1b[2~", "0,82 "},
      {"Del", "\x1b[3~", "0,83 "},
      {"F1", "\x1bOP", "0,59 "},
      {"F10", "\x1b[21~", "0,68 "},
      {"F11", "\x1b[23~", "0,133 "},
      {"F12", "\x1b[24~", "0,134 "},
      {"Shift-F1", "\x1b[1;2P", "0,84 "},
      {"Shift-Tab", "\x1b[Z", "0,15 "},
      {"Ctrl-Left", "\x1b[1;5D", "0,115 "},
      {"Ctrl-Right", "\x1b[1;5C", "0,116 "},
      {"Shift-Up has no PC code of its own", "\x1b[1;2A", "0,255 "},
      {"keypad 5, application mode", "\x1bOu", "53,0 "},
      {"keypad 0 and 9", "\x1bOp\x1bOy", "48,0 57,0 "},
      {"keypad plus and minus", "\x1bOk\x1bOm", "43,0 45,0 "},
      {"keypad times and slash", "\x1bOj\x1bOo", "42,0 47,0 "},
      {"keypad Enter", "\x1bOM", "13,0 "},
      {"Alt-x", "\x1bx", "0,45 "},
      {"Alt-X", "\x1bX", "0,45 "},
      {"Alt-1",
       "\x1b"
       "1",
       "0,120 "},
      {"Alt-Up as rxvt sends it", "\x1b\x1b[A", "0,152 "},
      {"an unknown sequence", "\x1b[99z", "0,255 "},
      {"an unknown sequence, then a letter", "\x1b[1;5Xa", "0,255 97,0 "},
      {"left click, SGR", "\x1b[<0;20;10M", "click@10,20 "},
      {"its release", "\x1b[<0;20;10m", ""},
      {"right button", "\x1b[<2;20;10M", ""},
      {"wheel", "\x1b[<64;5;6M\x1b[<65;5;6M", "back@6,5 forward@6,5 "},
      {"click beside the screen", "\x1b[<0;81;10M\x1b[<0;20;26M", ""},
      {"left click, X10", "\x1b[M *!", "click@1,10 "},
      {"X10 release", "\x1b[M#*!", ""},
      {"break key", "\x1c", "break "},
  };
  PtyChild child(markKeys);
  child.waitReport("ready\n");
  for (const KeyCase& c : cases) {
    child.type(c.typed + "!");
    EXPECT_EQ(child.waitReport("|"), c.decoded) << c.name;
  }
  // Escape alone arrives by itself, without a key after it to end it.
  child.type("\x1b");
  EXPECT_EQ(child.waitReport(" "), "27,0");
  child.type("\x1bOn");  // keypad point: a "." ends the child
  EXPECT_EQ(child.exitStatus(), 0);
}

TEST(CursesTerminal, SignalEndsTheWaitAndRestoreGivesBackTheModes) {
  PtyChild child([](int report) {
    installStopSignals();
    struct termios before {};
    tcgetattr(STDIN_FILENO, &before);
    CursesTerminal terminal;
    if (!opened(terminal)) return 1;
    struct termios during {};
    tcgetattr(STDIN_FILENO, &during);
    say(report,
        std::string("raw=") + ((during.c_lflag & (ECHO | ICANON | ISIG)) == 0 ? "1" : "0") + "\n");
    std::deque<Keystroke> keys;
    terminal.readInput(60'000, keys);  // a minute, unless the signal ends it
    say(report, "stop=" + std::to_string(terminal.stopRequested()) +
                    " signal=" + std::to_string(stopSignal()) + "\n");
    terminal.restore();
    terminal.restore();  // a second time changes nothing
    struct termios after {};
    tcgetattr(STDIN_FILENO, &after);
    const bool same = after.c_lflag == before.c_lflag && after.c_iflag == before.c_iflag &&
                      after.c_oflag == before.c_oflag;
    say(report, std::string("modes=") + (same ? "same" : "changed") + "\n");
    return 0;
  });
  child.waitReport("raw=1\n");
  kill(child.pid(), SIGTERM);
  child.waitReport("stop=1 signal=15\n");
  child.waitReport("modes=same\n");
  EXPECT_EQ(child.exitStatus(), 0);
  // The cursor is shown again on the way out.
  EXPECT_NE(child.output().find("\x1b[?25h"), std::string::npos);
}

// Waits for keys until the run must stop, then puts the terminal back and
// ends as the program does: 128 + the signal.
int waitForStop(int report) {
  CursesTerminal terminal;
  if (!opened(terminal)) return 1;
  say(report, "up\n");
  std::deque<Keystroke> keys;
  while (!terminal.stopRequested()) terminal.readInput(1000, keys);
  terminal.restore();
  return 128 + stopSignal();
}

TEST(CursesTerminal, EverySignalThatWouldEndTheProgramRestoresTheTerminalFirst) {
  const int signals[] = {SIGTERM, SIGHUP,  SIGINT,    SIGQUIT,  SIGUSR1,      SIGUSR2,
                         SIGALRM, SIGPIPE, SIGXCPU,   SIGXFSZ,  SIGVTALRM,    SIGPROF,
                         SIGIO,   SIGPWR,  SIGSTKFLT, SIGRTMIN, SIGRTMIN + 5, SIGRTMAX};
  for (int signal : signals) {
    PtyChild child([](int report) {
      // As in a job started in the background of a script.
      std::signal(SIGINT, SIG_IGN);
      std::signal(SIGQUIT, SIG_IGN);
      installStopSignals();
      return waitForStop(report);
    });
    child.waitReport("up\n");
    ASSERT_FALSE(child.cooked()) << strsignal(signal);
    kill(child.pid(), signal);
    EXPECT_EQ(child.exitStatus(), 128 + signal) << strsignal(signal);
    EXPECT_TRUE(child.cooked()) << strsignal(signal);
    EXPECT_NE(child.output().find("\x1b[?25h"), std::string::npos) << strsignal(signal);
  }
}

TEST(CursesTerminal, ASignalTheParentIgnoredStaysIgnored) {
  PtyChild child([](int report) {
    std::signal(SIGUSR1, SIG_IGN);
    installStopSignals();
    return waitForStop(report);
  });
  child.waitReport("up\n");
  kill(child.pid(), SIGUSR1);
  kill(child.pid(), SIGUSR2);
  EXPECT_EQ(child.exitStatus(), 128 + SIGUSR2);
}

TEST(CursesTerminal, OwnWritesToABrokenPipeOrPastTheSizeLimitFailButDoNotStop) {
  PtyChild child([](int report) {
    installStopSignals();
    CursesTerminal terminal;
    if (!opened(terminal)) return 1;
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return 90;
    close(pipeFds[0]);
    const bool brokenPipe = write(pipeFds[1], "x", 1) < 0 && errno == EPIPE;
    char path[] = "/tmp/duemark-fsize.XXXXXX";
    const int file = mkstemp(path);
    unlink(path);
    struct rlimit limit {};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = 4;
    setrlimit(RLIMIT_FSIZE, &limit);
    const bool tooLarge = file >= 0 && write(file, "12345678", 8) == 4 &&
                          write(file, "5678", 4) < 0 && errno == EFBIG;
    say(report, std::string("pipe=") + (brokenPipe ? "EPIPE" : "?") +
                    " size=" + (tooLarge ? "EFBIG" : "?") +
                    " stop=" + std::to_string(terminal.stopRequested()) + "\n");
    terminal.restore();
    return waitForStop(report);
  });
  child.waitReport("pipe=EPIPE size=EFBIG stop=0\n");
  child.waitReport("up\n");
  // The same signal from another process is a stop.
  kill(child.pid(), SIGPIPE);
  EXPECT_EQ(child.exitStatus(), 128 + SIGPIPE);
}

TEST(CursesTerminal, ATerminalThatGoesAwayWithoutASignalEndsTheRunAsSigHup) {
  // With SIGHUP blocked only the terminal itself tells; a caller that asks
  // without waiting must learn it as well as one that waits.
  for (int timeoutMs : {0, 50}) {
    PtyChild child([timeoutMs](int report) {
      installStopSignals();
      sigset_t hangup;
      sigemptyset(&hangup);
      sigaddset(&hangup, SIGHUP);
      sigprocmask(SIG_BLOCK, &hangup, nullptr);
      CursesTerminal terminal;
      if (!opened(terminal)) return 1;
      say(report, "up\n");
      std::deque<Keystroke> keys;
      long calls = 0;
      while (!terminal.stopRequested() && calls < 1'000'000) {
        terminal.readInput(timeoutMs, keys);
        ++calls;
      }
      terminal.restore();  // on a terminal that is gone: must not hang
      say(report, "signal=" + std::to_string(stopSignal()) + "\n");
      return 0;
    });
    child.waitReport("up\n");
    child.hangUp();
    child.waitReport("signal=" + std::to_string(SIGHUP) + "\n");
    EXPECT_EQ(child.exitStatus(), 0) << timeoutMs;
  }
}

struct CrashCase {
  const char* name;
  void (*crash)();
  int status;  // 128 + the signal the child dies of
};

TEST(CursesTerminal, CrashesAndUncaughtExceptionsStillRestoreTheTerminal) {
  const CrashCase cases[] = {
      // What an exception that nothing catches ends in.
      {"std::terminate", [] { std::terminate(); }, 128 + SIGABRT},
      {"segmentation fault", [] { std::raise(SIGSEGV); }, 128 + SIGSEGV},
      {"bad system call", [] { std::raise(SIGSYS); }, 128 + SIGSYS},
      {"trap", [] { std::raise(SIGTRAP); }, 128 + SIGTRAP},
      {"std::exit", [] { std::exit(7); }, 7},
  };
  for (const CrashCase& c : cases) {
#if defined(__SANITIZE_ADDRESS__)
    // Under AddressSanitizer the sanitizer's own handler owns SIGSEGV and ends
    // the run with its report; the terminal's handler rightly stays out of it.
    if (c.status == 128 + SIGSEGV) continue;
#endif
    PtyChild child([&c](int report) {
      CursesTerminal terminal;
      if (!opened(terminal)) return 1;
      say(report, "up\n");
      std::deque<Keystroke> keys;
      while (keys.empty()) terminal.readInput(100, keys);
      c.crash();
      return 0;
    });
    child.waitReport("up\n");
    EXPECT_FALSE(child.cooked()) << c.name;
    child.clearOutput();
    child.type("x");
    EXPECT_EQ(child.exitStatus(), c.status) << c.name;
    EXPECT_TRUE(child.cooked()) << c.name;
    EXPECT_NE(child.output().find("\x1b[?25h"), std::string::npos) << c.name << ": cursor hidden";
  }
}

ScreenCells modelWith(const std::string& rowOne, std::uint8_t attribute = 0x17) {
  ScreenCells cells{};
  cells.fill(Cell{32, attribute});
  for (std::size_t i = 0; i < rowOne.size() && i < 80; ++i) {
    cells[i] = Cell{static_cast<std::uint8_t>(rowOne[i]), attribute};
  }
  return cells;
}

TEST(CursesTerminal, ControlCodesAreDrawnAsGlyphsNeverSentRaw) {
  PtyChild child([](int report) {
    CursesTerminal terminal;
    if (!opened(terminal)) return 1;
    std::string codes;
    for (int code = 1; code < 32; ++code) codes += static_cast<char>(code);
    codes += '\x7f';
    codes += "\xc9\xcd\xbb";
    terminal.present(modelWith(codes));
    say(report, "drawn\n");
    std::deque<Keystroke> keys;
    while (keys.empty()) terminal.readInput(100, keys);
    terminal.ringBell();
    say(report, "rang\n");
    keys.clear();
    while (keys.empty()) terminal.readInput(100, keys);
    terminal.restore();
    return 0;
  });
  child.waitReport("drawn\n");
  // The last glyphs of the row: house, then the box corner, line, corner.
  ASSERT_TRUE(child.waitOutput("\xe2\x8c\x82\xe2\x95\x94\xe2\x95\x90\xe2\x95\x97"));
  for (const char* glyph : {"\xe2\x98\xba" /* ☺ code 1 */, "\xe2\x99\xa6" /* ♦ code 4 */,
                            "\xe2\x80\xa2" /* • code 7 */, "\xe2\x97\x99" /* ◙ code 10 */,
                            "\xe2\x86\x90" /* ← code 27 */, "\xe2\x96\xbc" /* ▼ code 31 */}) {
    EXPECT_NE(child.output().find(glyph), std::string::npos) << glyph;
  }
  EXPECT_EQ(child.output().find('\a'), std::string::npos) << "a BEL before any bell";
  child.type("b");
  child.waitReport("rang\n");
  EXPECT_TRUE(child.waitOutput("\a"));
  child.type("q");
  EXPECT_EQ(child.exitStatus(), 0);
}

// The cursor marker on a terminal that can show its cursor: the cursor on
// the marker's cell, a blinking magenta block, the cell drawn as the model
// has it; hidden again without a marker; its look put back at the end.
TEST(CursesTerminal, TheMarkerIsTheTerminalsOwnCursorOnItsCell) {
  const char* const kMarkerGlyph = "\xe2\x99\xa6";
  PtyChild child([](int report) {
    CursesTerminal terminal;
    if (!opened(terminal)) return 1;
    const ScreenCells cells = modelWith("AB12");
    std::deque<Keystroke> keys;
    for (int index : {2, 3, -1}) {  // on "1", then on "2", then none
      terminal.setBlinkingCell({index, Cell{4, 0xb5}});
      terminal.present(cells);
      say(report, "shown\n");
      keys.clear();
      while (keys.empty()) terminal.readInput(100, keys);
    }
    terminal.restore();
    return 0;
  });
  const std::string look = "\x1b[1 q\x1b]12;magenta\x07";
  child.waitReport("shown\n");
  ASSERT_TRUE(child.waitOutput(look));
  const std::string first = child.output();
  EXPECT_NE(first.find("AB12"), std::string::npos) << "the cell under the cursor drawn as it is";
  EXPECT_LT(first.rfind("\x1b[?25h"), first.find(look)) << "the look before the cursor shows";
  // The move to the next cell: cursor motion alone (and the keypad mode
  // curses turns on at its first read), no cell drawn again.
  child.clearOutput();
  child.type("x");
  child.waitReport("shown\n");
  std::string drawn = child.output();  // written before the report came
  ASSERT_FALSE(drawn.empty()) << "the cursor did not move";
  for (std::size_t csi; (csi = drawn.find("\x1b[")) != std::string::npos;) {
    const std::size_t letter = drawn.find_first_not_of("0123456789;?", csi + 2);
    drawn.erase(csi, letter == std::string::npos ? std::string::npos : letter - csi + 1);
  }
  for (std::size_t keypad; (keypad = drawn.find("\x1b=")) != std::string::npos;) {
    drawn.erase(keypad, 2);
  }
  std::erase_if(drawn, [](char c) { return c == '\b' || c == '\r'; });
  EXPECT_EQ(drawn, "") << "more than a cursor motion: " << child.output();
  child.type("x");
  child.waitReport("shown\n");
  ASSERT_TRUE(child.waitOutput("\x1b[?25l")) << "the cursor not hidden without a marker";
  child.type("x");
  EXPECT_EQ(child.exitStatus(), 0);
  const std::string& all = child.output();
  EXPECT_EQ(all.find(kMarkerGlyph), std::string::npos) << "a marker drawn over the cell";
  EXPECT_EQ(all.find(look), std::string::npos) << "the look sent again";
  EXPECT_NE(all.find("\x1b[2 q\x1b]112\x07"), std::string::npos) << "the look not put back";
}

// What a terminal makes of the child's bytes: libvterm's 25x80 screen.
class ShownScreen {
 public:
  ShownScreen() : terminal_(vterm_new(25, 80)) {
    vterm_set_utf8(terminal_, 1);
    vterm_output_set_callback(
        terminal_, [](const char*, std::size_t, void*) {}, nullptr);
    screen_ = vterm_obtain_screen(terminal_);
    callbacks_.settermprop = [](VTermProp prop, VTermValue* value, void* shown) {
      if (prop == VTERM_PROP_CURSORVISIBLE)
        static_cast<ShownScreen*>(shown)->cursorVisible_ = value->boolean != 0;
      return 1;
    };
    vterm_screen_set_callbacks(screen_, &callbacks_, this);
    vterm_screen_reset(screen_, 1);
  }
  ~ShownScreen() { vterm_free(terminal_); }
  ShownScreen(const ShownScreen&) = delete;
  ShownScreen& operator=(const ShownScreen&) = delete;

  // Takes the bytes of `output` it has not seen yet.
  void feed(const std::string& output) {
    vterm_input_write(terminal_, output.data() + fed_, output.size() - fed_);
    fed_ = output.size();
  }

  // "" where it shows `model` (colours as on 256) with its cursor on view on
  // cell `marker`; else the first difference.
  std::string differenceFrom(const ScreenCells& model, int marker) const {
    for (int i = 0; i < kScreenRows * kScreenColumns; ++i) {
      const Cell want = model[static_cast<std::size_t>(i)];
      const CellStyle style = styleOf(want.attribute, 256);
      VTermScreenCell cell{};
      vterm_screen_get_cell(screen_, VTermPos{i / kScreenColumns, i % kScreenColumns}, &cell);
      const uint32_t glyph = cell.chars[0] == 0 ? U' ' : cell.chars[0];  // 0: erased
      const bool same =
          glyph == static_cast<uint32_t>(glyphFor(want.code, true)) &&
          VTERM_COLOR_IS_INDEXED(&cell.fg) && cell.fg.indexed.idx == style.foreground &&
          VTERM_COLOR_IS_INDEXED(&cell.bg) && cell.bg.indexed.idx == style.background &&
          (cell.attrs.blink != 0) == style.blink && (cell.attrs.bold != 0) == style.bold &&
          (cell.attrs.reverse != 0) == style.reverse;
      if (!same) {
        return "row " + std::to_string(i / kScreenColumns + 1) + " column " +
               std::to_string(i % kScreenColumns + 1) + " shows " + std::to_string(glyph) + " in " +
               std::to_string(cell.fg.indexed.idx) + " on " + std::to_string(cell.bg.indexed.idx) +
               " blink " + std::to_string(cell.attrs.blink);
      }
    }
    VTermPos cursor{};
    vterm_state_get_cursorpos(vterm_obtain_state(terminal_), &cursor);
    if (!cursorVisible_ || cursor.row * kScreenColumns + cursor.col != marker) {
      return "the cursor at row " + std::to_string(cursor.row + 1) + " column " +
             std::to_string(cursor.col + 1) + (cursorVisible_ ? "" : ", hidden");
    }
    return "";
  }

 private:
  VTerm* terminal_;
  VTermScreen* screen_;
  VTermScreenCallbacks callbacks_{};
  bool cursorVisible_ = true;
  std::size_t fed_ = 0;
};

struct RunStep {
  const char* what;
  int marker;
  const char* rowOne;
  const char* hint;  // at row 24, column 44, as the prompt's
  std::uint8_t hintAttribute;
  int otherPen;  // a cell of row one in another colour, or -1
};

constexpr RunStep kRunSteps[] = {
    {"the first screen", 2, "AB12", "A' to add a bill", 0x97, -1},
    {"the hint alone changes as the marker moves", 3, "AB12", "D' to del a bill", 0x93, -1},
    {"the hint back, and row one", 2, "XB12", "A' to add a bill", 0x97, -1},
    {"the hint in the same pen: unchanged cells inside", 83, "XB12", "D' to del a bill", 0x97, -1},
    {"the cursor just past the hint", 23 * 80 + 59, "XB12", "C' to chg $ amt ", 0x94, -1},
    {"the hint and row one again", 0, "XYZ2", "A' to add a bill", 0x97, -1},
    {"one row in two pens", 1, "XQZW", "A' to add a bill", 0x97, 1},
    {"one cell", 2, "XQZW", "A' to add a bill", 0x97, -1},
};

ScreenCells modelOf(const RunStep& step) {
  ScreenCells cells = modelWith(step.rowOne);
  if (step.otherPen >= 0) cells[static_cast<std::size_t>(step.otherPen)].attribute = 0x1e;
  const std::string hint = step.hint;
  for (std::size_t i = 0; i < hint.size(); ++i) {
    cells[23 * 80 + 43 + i] = Cell{static_cast<std::uint8_t>(hint[i]), step.hintAttribute};
  }
  return cells;
}

// A change on one row alone goes out past curses' update (in fewer bytes);
// what the terminal shows is the model after every step, also where curses
// draws again next from its own picture of the screen and of the cursor.
TEST(CursesTerminal, ARowsChangeSentPastCursesLeavesCursesPictureTrue) {
  PtyChild child([](int report) {
    CursesTerminal terminal;
    if (!opened(terminal)) return 1;
    std::deque<Keystroke> keys;
    for (const RunStep& step : kRunSteps) {
      terminal.setBlinkingCell({step.marker, Cell{4, 0xb5}});
      terminal.present(modelOf(step));
      say(report, "shown\n");
      keys.clear();
      while (keys.empty()) terminal.readInput(100, keys);
    }
    terminal.restore();
    return 0;
  });
  ShownScreen shown;
  std::size_t stepStart = 0;
  for (const RunStep& step : kRunSteps) {
    child.waitReport("shown\n");
    const ScreenCells model = modelOf(step);
    std::string difference;
    child.waitUntil([&](const std::string& output) {
      shown.feed(output);
      difference = shown.differenceFrom(model, step.marker);
      return difference.empty();
    });
    EXPECT_EQ(difference, "") << step.what;
    if (&step == &kRunSteps[1]) {
      // Past curses: the pen off with sgr0 alone, no colour reset after it;
      // and curses, told, does not draw the hint again.
      const std::string drawn = child.output().substr(stepStart);
      const std::size_t hint = drawn.find("D' to del a bill\x1b(B\x1b[m");
      EXPECT_NE(hint, std::string::npos) << drawn;
      EXPECT_EQ(drawn.find("D' to del a bill", hint + 1), std::string::npos) << drawn;
    }
    stepStart = child.output().size();
    child.type("x");
  }
  EXPECT_EQ(child.exitStatus(), 0);
}

TEST(CursesTerminal, WithoutUtf8LinesUseTheLineDrawingSet) {
  PtyChild child(
      [](int report) {
        CursesTerminal terminal;
        if (!opened(terminal)) return 1;
        terminal.present(modelWith("\xc9\xcd\xbb\x82X"));
        say(report, "drawn\n");
        std::deque<Keystroke> keys;
        while (keys.empty()) terminal.readInput(100, keys);
        terminal.restore();
        return 0;
      },
      "C");
  child.waitReport("drawn\n");
  ASSERT_TRUE(child.waitOutput("X"));
  // Corner, line, corner of the alternate character set, then "e" for "é".
  EXPECT_NE(child.output().find("lqk"), std::string::npos);
  EXPECT_NE(child.output().find("eX"), std::string::npos);
  for (unsigned char byte : child.output()) EXPECT_LT(byte, 0x80) << "a byte beyond ASCII";
  child.type("q");
  EXPECT_EQ(child.exitStatus(), 0);
}

// Reports every key as "code,scan "; "." restores the terminal and ends.
int drawAndReport(int report, const ScreenCells& cells) {
  CursesTerminal terminal;
  if (!opened(terminal)) return 1;
  terminal.present(cells);
  say(report, "drawn\n");
  std::deque<Keystroke> keys;
  for (;;) {
    terminal.readInput(100, keys);
    while (!keys.empty()) {
      const Keystroke key = keys.front();
      keys.pop_front();
      if (key.code == '.') {
        terminal.restore();
        return 0;
      }
      say(report, describe(key));
    }
  }
}

TEST(CursesTerminal, TooSmallShowsAMessageRefusesKeysAndTheScreenComesBackIntact) {
  PtyChild child([](int report) { return drawAndReport(report, modelWith("MODEL-ROW-ONE")); },
                 "C.UTF-8", 20, 60);
  child.waitReport("drawn\n");
  ASSERT_TRUE(child.waitOutput("DUEMARK needs a terminal of at least 80x24;"));
  ASSERT_TRUE(child.waitOutput("this one is 60x20."));
  EXPECT_EQ(child.output().find("MODEL-ROW-ONE"), std::string::npos);
  // A key would act on a screen that cannot be seen: the bell refuses it.
  child.clearOutput();
  child.type("k");
  EXPECT_TRUE(child.waitOutput("\a"));
  child.clearOutput();
  child.resize(25, 80);
  EXPECT_TRUE(child.waitOutput("MODEL-ROW-ONE"));
  child.type("m");
  EXPECT_EQ(child.waitReport(" "), "109,0") << "the refused key arrived after all";
  child.clearOutput();
  child.resize(23, 100);
  EXPECT_TRUE(child.waitOutput("this one is 100x23."));
  child.resize(25, 100);
  EXPECT_TRUE(child.waitOutput("MODEL-ROW-ONE"));
  child.type(".");
  EXPECT_EQ(child.exitStatus(), 0);
}

// A wait with no time limit returns for something and for nothing else: a
// key, or a change of the window's size, also one that comes just before
// the wait begins (curses itself would see that only at its next read).
TEST(CursesTerminal, AWaitWithNoLimitEndsOnAKeyOrAResizeAndNotBefore) {
  PtyChild child([](int report) {
    CursesTerminal terminal;
    if (!opened(terminal)) return 1;
    std::deque<Keystroke> keys;
    terminal.readInput(0, keys);  // curses has answered "no key" once
    say(report, "up\n");
    int wakes = 0;
    for (; keys.empty(); ++wakes) terminal.readInput(kWaitForInput, keys);
    say(report, "wakes=" + std::to_string(wakes) + "\n");
    // Its own terminal: the kernel's SIGWINCH arrives before the next wait.
    struct winsize small {};
    small.ws_row = 20;
    small.ws_col = 60;
    ioctl(STDIN_FILENO, TIOCSWINSZ, &small);
    terminal.readInput(kWaitForInput, keys);
    say(report, "resized\n");
    terminal.restore();
    return 0;
  });
  child.waitReport("up\n");
  usleep(300'000);  // a wait that ended by itself would count its wakes here
  child.type("k");
  EXPECT_EQ(child.waitReport("\n"), "wakes=1");
  child.waitReport("resized\n");
  EXPECT_TRUE(child.waitOutput("this one is 60x20."));
  EXPECT_EQ(child.exitStatus(), 0);
}

// 24 rows show rows 2 to 25 and take keys; at the end a screen whose row 25
// is blank is shown from row 1, so its ">END DUEMARK" stays on view.
TEST(CursesTerminal, TwentyFourRowsShowRowsTwoToTwentyFive) {
  PtyChild child(
      [](int report) {
        ScreenCells cells = modelWith("MODEL-ROW-ONE");
        for (int row : {2, 25}) {
          const std::string text = row == 2 ? "SECOND-ROW" : "LAST-ROW";
          for (std::size_t i = 0; i < text.size(); ++i) {
            cells[static_cast<std::size_t>((row - 1) * 80) + i].code =
                static_cast<std::uint8_t>(text[i]);
          }
        }
        CursesTerminal terminal;
        if (!opened(terminal)) return 1;
        terminal.present(cells);
        say(report, "drawn\n");
        std::deque<Keystroke> keys;
        while (keys.empty()) terminal.readInput(100, keys);
        say(report, describe(keys.front()));
        terminal.present(modelWith(">END DUEMARK"));
        terminal.restore();
        return 0;
      },
      "C.UTF-8", 24, 80);
  child.waitReport("drawn\n");
  ASSERT_TRUE(child.waitOutput("LAST-ROW"));
  EXPECT_NE(child.output().find("SECOND-ROW"), std::string::npos);
  EXPECT_EQ(child.output().find("MODEL-ROW-ONE"), std::string::npos);
  EXPECT_EQ(child.output().find("needs a terminal"), std::string::npos);
  child.clearOutput();
  child.type("k");
  EXPECT_EQ(child.waitReport(" "), "107,0");
  EXPECT_EQ(child.exitStatus(), 0);
  EXPECT_NE(child.output().find(">END DUEMARK"), std::string::npos);
}

struct TypeCase {
  const char* term;
  int status;
  const char* says;  // on standard error, which is the terminal here
};

// A terminal that cannot be had is said in a result, and the program goes
// on to end as it chooses; nothing reaches the terminal.
TEST(CursesTerminal, ATerminalThatCannotBeHadIsAResultNotTheEnd) {
  struct Case {
    const char* term;
    bool noTerminalInput;
    std::string says;
  };
  const Case cases[] = {
      {"xterm-256color", true, "needs a terminal on its standard input and output"},
      {"no-such-terminal", false, "cannot use the terminal type \"no-such-terminal\""},
      {"dumb", false, "the terminal type \"dumb\" cannot move the cursor"},
  };
  for (const Case& c : cases) {
    PtyChild child([&c](int report) {
      setenv("TERM", c.term, 1);
      if (c.noTerminalInput) dup2(open("/dev/null", O_RDONLY), STDIN_FILENO);
      CursesTerminal terminal;
      const Result opened = terminal.open();
      say(report, (opened.ok() ? "opened" : opened.message()) + "|\n");
      terminal.restore();  // nothing to put back
      return 7;
    });
    EXPECT_EQ(child.waitReport("|\n").substr(0, c.says.size()), c.says) << c.term;
    EXPECT_EQ(child.exitStatus(), 7) << c.term;
    EXPECT_EQ(child.output().find('\x1b'), std::string::npos) << c.term << ": terminal touched";
    EXPECT_TRUE(child.cooked()) << c.term;
  }
}

// A type that cannot show the screen is refused before anything is sent to
// the terminal; one with padding marks never shows them.
TEST(CursesTerminal, TerminalTypes) {
  const TypeCase cases[] = {
      {"dumb", 1, "duemark: the terminal type \"dumb\" cannot move the cursor"},
      {"no-such-terminal", 1, "duemark: cannot use the terminal type \"no-such-terminal\""},
      {"vt100", 0, "MODEL-ROW-ONE"},
  };
  for (const TypeCase& c : cases) {
    PtyChild child([&c](int report) {
      setenv("TERM", c.term, 1);
      return drawAndReport(report, modelWith("MODEL-ROW-ONE", 0x14));
    });
    if (c.status == 0) {
      child.waitReport("drawn\n");
      child.type(".");
    }
    EXPECT_EQ(child.exitStatus(), c.status) << c.term;
    EXPECT_NE(child.output().find(c.says), std::string::npos) << c.term << ": " << child.output();
    EXPECT_EQ(child.output().find("$<"), std::string::npos) << c.term << ": a padding mark shows";
    if (c.status != 0) {
      EXPECT_EQ(child.output().find('\x1b'), std::string::npos) << c.term << ": terminal touched";
      EXPECT_TRUE(child.cooked()) << c.term;
    }
  }
}

}  // namespace
}  // namespace duemark
