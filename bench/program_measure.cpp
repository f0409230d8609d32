// Whole-program figures: the built duemark runs on a pseudo-terminal of
// 80x25 (TERM=xterm-256color, LANG=C.UTF-8) in a temporary directory with a
// data file made here, and this driver plays the user. What the program
// sends is fed to a terminal emulator (libvterm), so a figure stops the clock
// on what a terminal would show (the prompt in row 25, the marker in its new
// cell), not on a guess about the byte stream, and a key's bytes are set
// beside the shortest update that shows the same.
//
//   program_measure PATH-TO-DUEMARK [--runs N] [--idle-seconds S] [--quick] [--verbose]
//                   [--start-floor PATH-TO-FLOOR]
//   program_measure --write-data BILLS FILE   (the data file alone)
//
// Prints one "name<TAB>value<TAB>unit" line per figure; scripts/bench.sh
// turns them into the table.

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench_tables.h"
#include "console/cp437.h"
#include "dates/date_rules.h"
#include "ledger/bill_table.h"
#include "ledger/data_file.h"
#include "shortest_update.h"

namespace duemark {
namespace {

using SteadyClock = std::chrono::steady_clock;
using TimePoint = SteadyClock::time_point;

double msBetween(TimePoint from, TimePoint to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

constexpr int kRows = 25, kColumns = 80;

// The terminal the program draws on: libvterm's 80x25 screen, the model that
// editors embed, fed every byte the program sends. The figures read its
// cells and its cursor; the floor of a key compares its pictures.
class TerminalModel {
 public:
  TerminalModel() : terminal_(vterm_new(kRows, kColumns)) {
    if (terminal_ == nullptr) throw std::runtime_error("vterm_new failed");
    vterm_set_utf8(terminal_, 1);
    // Answers to the program's queries have nowhere to go.
    vterm_output_set_callback(
        terminal_, [](const char*, std::size_t, void*) {}, nullptr);
    screen_ = vterm_obtain_screen(terminal_);
    // Whether the cursor is on view: the marker may be the terminal's own.
    callbacks_.settermprop = [](VTermProp prop, VTermValue* value, void* model) {
      if (prop == VTERM_PROP_CURSORVISIBLE)
        static_cast<TerminalModel*>(model)->cursorVisible_ = value->boolean != 0;
      return 1;
    };
    vterm_screen_set_callbacks(screen_, &callbacks_, this);
    vterm_screen_enable_altscreen(screen_, 1);
    vterm_screen_reset(screen_, 1);
  }
  ~TerminalModel() { vterm_free(terminal_); }
  TerminalModel(const TerminalModel&) = delete;
  TerminalModel& operator=(const TerminalModel&) = delete;

  void feed(std::string_view bytes) { vterm_input_write(terminal_, bytes.data(), bytes.size()); }

  char32_t at(int row, int column) const {  // 1-based, as the program counts
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
    return cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]);
  }

  std::string rowText(int row) const {  // UTF-8, without trailing blanks
    std::string text(kColumns * 4 * VTERM_MAX_CHARS_PER_CELL, '\0');
    const std::size_t length = vterm_screen_get_text(screen_, text.data(), text.size(),
                                                     VTermRect{row - 1, row, 0, kColumns});
    text.resize(std::min(length, text.size()));
    return text;
  }

  bool rowHas(int row, std::string_view needle) const {
    return rowText(row).find(needle) != std::string::npos;
  }

  // What the terminal shows: cells, attributes and its cursor.
  TerminalPicture picture() const {
    TerminalPicture shown;
    auto color = [](const VTermColor& c, bool foreground) {
      if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&c) : VTERM_COLOR_IS_DEFAULT_BG(&c)) return -1;
      if (VTERM_COLOR_IS_INDEXED(&c)) return static_cast<int>(c.indexed.idx);
      return 256 + (c.rgb.red << 16) + (c.rgb.green << 8) + c.rgb.blue;
    };
    for (int row = 0; row < kRows; ++row) {
      for (int column = 0; column < kColumns; ++column) {
        VTermScreenCell cell{};
        vterm_screen_get_cell(screen_, VTermPos{row, column}, &cell);
        PictureCell& to = shown.cells[static_cast<std::size_t>(row * kColumns + column)];
        to.glyph = cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]);
        to.foreground = color(cell.fg, true);
        to.background = color(cell.bg, false);
        to.bold = cell.attrs.bold != 0;
        to.blink = cell.attrs.blink != 0;
        to.reverse = cell.attrs.reverse != 0;
      }
    }
    VTermPos cursor{};
    vterm_state_get_cursorpos(vterm_obtain_state(terminal_), &cursor);
    shown.cursorRow = cursor.row + 1;
    shown.cursorColumn = cursor.col + 1;
    shown.cursorVisible = cursorVisible_;
    return shown;
  }

  // The cursor marker shows at row, column: the marker's glyph in the cell,
  // or the terminal's own cursor on view there.
  bool markerAt(int row, int column) const {
    if (at(row, column) == cp437ToUnicode(4)) return true;
    if (!cursorVisible_) return false;
    VTermPos cursor{};
    vterm_state_get_cursorpos(vterm_obtain_state(terminal_), &cursor);
    return cursor.row == row - 1 && cursor.col == column - 1;
  }

 private:
  VTerm* terminal_;
  VTermScreen* screen_;
  VTermScreenCallbacks callbacks_{};
  bool cursorVisible_ = true;
};

CalendarDate systemToday() {
  const std::time_t now = std::time(nullptr);
  struct tm local {};
  localtime_r(&now, &local);
  return CalendarDate{local.tm_mon + 1, local.tm_mday, local.tm_year + 1900};
}

// A data file of `count` bills due in this year and the next, so a page
// around today shows a dozen or more per week and most cells overflow once
// the table is large. The first bill is due on the first day of the mode 2
// page (two weeks before today), so the top-left cell always has a bill line
// to move onto. The seed is fixed: every run reads the same file.
std::string makeDataFile(int count, const CalendarDate& today) {
  BillTable table;
  table.rows.clear();
  BenchNumbers numbers(2024);
  const auto next = [&numbers] { return numbers.next(); };
  const CalendarDate pageStart = addDays(today, -14);
  for (int i = 0; i < count; ++i) {
    const std::string name = numbers.name();
    const float amount = static_cast<float>(1 + next() % 99999) / 100.0f;
    const float month = static_cast<float>(1 + next() % 12);
    const float day = static_cast<float>(1 + next() % 28);
    const float year = static_cast<float>(today.year + static_cast<int>(next() % 2));
    if (i == 0) {
      table.rows.push_back(Bill{name, amount, static_cast<float>(pageStart.month),
                                static_cast<float>(pageStart.day),
                                static_cast<float>(pageStart.year)});
    } else {
      table.rows.push_back(Bill{name, amount, month, day, year});
    }
  }
  return savedBytes(table);
}

class TempDirectory {
 public:
  explicit TempDirectory(const std::string& dataFile) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "duemark-bench.XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    if (!dataFile.empty()) {
      std::ofstream out(path_ / "DUEMARK.DTA", std::ios::binary);
      out << dataFile;
    }
  }
  ~TempDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDirectory(const TempDirectory&) = delete;
  TempDirectory& operator=(const TempDirectory&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// One run of the program on its own pseudo-terminal.
class Session {
 public:
  Session(const std::string& program, const std::filesystem::path& directory,
          const std::vector<std::string>& arguments = {}) {
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments)
      argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    struct winsize size {};
    size.ws_row = kRows;
    size.ws_col = kColumns;
    forked_ = SteadyClock::now();
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ < 0) throw std::runtime_error(std::string("forkpty: ") + std::strerror(errno));
    if (pid_ == 0) {
      if (chdir(directory.c_str()) != 0) _exit(126);
      for (const char* name : {"LC_ALL", "LC_CTYPE", "LC_MESSAGES", "LINES", "COLUMNS", "TERMINFO",
                               "TERMINFO_DIRS", "LD_PRELOAD", "FAKETIME"})
        unsetenv(name);
      setenv("TERM", "xterm-256color", 1);
      setenv("LANG", "C.UTF-8", 1);
      execv(program.c_str(), argv.data());
      _exit(127);
    }
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  }

  ~Session() {
    if (!reaped_) {
      kill(pid_, SIGKILL);
      reap();
    }
    if (master_ >= 0) close(master_);
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  pid_t pid() const { return pid_; }
  TimePoint forked() const { return forked_; }
  const TerminalModel& screen() const { return screen_; }
  std::size_t bytesRead() const { return bytes_; }
  const std::string& output() const { return log_; }
  TimePoint lastArrival() const { return lastArrival_; }
  // When the output that brought the screen to its present state began:
  // the first chunk after a pause of more than a millisecond.
  TimePoint burstStart() const { return burstStart_; }
  bool ended() const { return reaped_; }
  const struct rusage& usage() const { return usage_; }
  // The program's own peak resident size so far (VmHWM), 0 when it cannot
  // be read. Not wait4's ru_maxrss: that also counts the pages the forked
  // child held before its exec, which are this driver's (several MB once it
  // holds a large data file), and so hides a smaller peak of the program.
  long peakResidentKib() const {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    for (std::string line; std::getline(status, line);)
      if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
  }
  TimePoint endedAt() const { return endedAt_; }

  void send(std::string_view keys, TimePoint* sentAt = nullptr) {
    if (sentAt != nullptr) *sentAt = SteadyClock::now();
    const ssize_t written = ::write(master_, keys.data(), keys.size());
    if (written != static_cast<ssize_t>(keys.size())) throw std::runtime_error("key write failed");
  }

  // Waits up to timeoutMs for output and reads what has come. False when
  // nothing came (or the program has gone).
  bool pump(int timeoutMs) {
    if (eof_) {
      reapIfEnded(timeoutMs);
      return false;
    }
    struct pollfd fd {
      master_, POLLIN, 0
    };
    const int ready = poll(&fd, 1, timeoutMs);
    if (ready <= 0) return false;
    bool any = false;
    char buffer[65536];
    while (true) {
      const ssize_t n = ::read(master_, buffer, sizeof buffer);
      if (n > 0) {
        const TimePoint now = SteadyClock::now();
        if (bytes_ == 0 || msBetween(lastArrival_, now) > 1.0) burstStart_ = now;
        lastArrival_ = now;
        bytes_ += static_cast<std::size_t>(n);
        log_.append(buffer, static_cast<std::size_t>(n));
        screen_.feed(std::string_view(buffer, static_cast<std::size_t>(n)));
        any = true;
        continue;
      }
      if (n < 0 && errno == EAGAIN) break;
      eof_ = true;  // EIO: the program closed the terminal
      break;
    }
    return any;
  }

  // Reads until `done` holds; false on a timeout.
  bool waitFor(const std::function<bool()>& done, int timeoutMs) {
    const TimePoint limit = SteadyClock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
      const double left = msBetween(SteadyClock::now(), limit);
      if (left <= 0 || (eof_ && reaped_)) return done();
      pump(static_cast<int>(std::min(left, 50.0)) + 1);
    }
    return true;
  }

  // Reads until nothing has come for quietMs (or maxMs have passed).
  void readUntilQuiet(int quietMs, int maxMs) {
    const TimePoint limit = SteadyClock::now() + std::chrono::milliseconds(maxMs);
    while (SteadyClock::now() < limit && !eof_) {
      if (!pump(quietMs)) return;
    }
  }

  // Keeps reading for ms, so the program never blocks on a full terminal.
  void drainFor(int ms) {
    const TimePoint limit = SteadyClock::now() + std::chrono::milliseconds(ms);
    while (!eof_) {
      const double left = msBetween(SteadyClock::now(), limit);
      if (left <= 0) return;
      pump(static_cast<int>(left) + 1);
    }
  }

  bool waitExit(int timeoutMs) {
    waitFor([this] { return reaped_; }, timeoutMs);
    if (!reaped_) reapIfEnded(0);
    return reaped_;
  }

  int exitStatus() const { return status_; }

  // The output from byte `from` on, control bytes spelled out, to stderr.
  void dumpOutput(const char* what, std::size_t from) const {
    std::string text;
    for (std::size_t i = from; i < log_.size(); ++i) {
      const auto byte = static_cast<unsigned char>(log_[i]);
      if (byte == 0x1B) {
        text += "\\E";
      } else if (byte < 0x20 || byte == 0x7F) {
        char code[8];
        std::snprintf(code, sizeof code, "^%c", byte ^ 0x40);
        text += code;
      } else {
        text += static_cast<char>(byte);
      }
    }
    std::fprintf(stderr, "--- %s: %zu bytes\n%s\n", what, log_.size() - from, text.c_str());
  }

 private:
  void reapIfEnded(int timeoutMs) {
    const TimePoint limit = SteadyClock::now() + std::chrono::milliseconds(timeoutMs);
    while (!reaped_) {
      const pid_t done = wait4(pid_, &status_, WNOHANG, &usage_);
      if (done == pid_) {
        reaped_ = true;
        endedAt_ = SteadyClock::now();
        return;
      }
      if (SteadyClock::now() >= limit) return;
      usleep(200);
    }
  }

  void reap() {
    while (wait4(pid_, &status_, 0, &usage_) < 0 && errno == EINTR) {
    }
    reaped_ = true;
    endedAt_ = SteadyClock::now();
  }

  pid_t pid_ = -1;
  int master_ = -1;
  TimePoint forked_, lastArrival_, burstStart_, endedAt_;
  TerminalModel screen_;
  std::size_t bytes_ = 0;
  std::string log_;  // every byte the program sent
  bool eof_ = false, reaped_ = false;
  int status_ = 0;
  struct rusage usage_ {};
};

// Keys as xterm sends them with the keypad in application mode (curses
// turns it on).
constexpr std::string_view kRight = "\033OC", kLeft = "\033OD", kDown = "\033OB", kUp = "\033OA";

bool titleShown(const Session& s) { return s.screen().rowHas(25, "SELECT: 2"); }
bool pagePromptShown(const Session& s) { return s.screen().rowHas(24, "PRESS 'K' for keyboard"); }
bool cursorModeShown(const Session& s) { return s.screen().rowHas(25, "CURSOR EDIT MODE"); }

// On a timeout the screen as the model has it goes to stderr, so a changed
// prompt or a terminal sequence the model lacks shows at once.
void require(const Session& s, bool ok, const char* what) {
  if (ok) return;
  for (int row = 1; row <= kRows; ++row)
    std::fprintf(stderr, "%2d|%s|\n", row, s.screen().rowText(row).c_str());
  throw std::runtime_error(std::string("timed out waiting for ") + what);
}

// utime + stime from /proc/PID/stat, in seconds (clock ticks, 10 ms fine).
double cpuSecondsFromStat(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const std::size_t end = text.rfind(')');
  if (end == std::string::npos) return 0;
  std::istringstream fields(text.substr(end + 2));  // from field 3, the state
  std::string field;
  unsigned long long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) utime = std::stoull(field);
    if (i == 15) stime = std::stoull(field);
  }
  return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Time on a CPU so far from the scheduler's own count, in nanoseconds; the
// stat fields where the kernel has no schedstat.
double cpuSecondsOf(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/schedstat");
  unsigned long long onCpuNs = 0;
  if (in >> onCpuNs) return static_cast<double>(onCpuNs) / 1e9;
  return cpuSecondsFromStat(pid);
}

// A number from a "Name: value" line of /proc/PID/FILE: the voluntary
// context switches in "status" (each a sleep the process went to itself,
// so a wakeup), the write system calls in "io" ("syscw"). 0 when unreadable.
double procCount(pid_t pid, const char* file, const std::string& name) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/" + file);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(name + ":", 0) == 0) return std::atof(line.c_str() + name.size() + 1);
  return 0;
}
double wakeupsOf(pid_t pid) { return procCount(pid, "status", "voluntary_ctxt_switches"); }
double writesOf(pid_t pid) { return procCount(pid, "io", "syscw"); }

double quantile(std::vector<double> values, double q) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const double position = q * static_cast<double>(values.size() - 1);
  const auto below = static_cast<std::size_t>(position);
  const std::size_t above = std::min(below + 1, values.size() - 1);
  return values[below] + (values[above] - values[below]) * (position - static_cast<double>(below));
}

double median(const std::vector<double>& values) { return quantile(values, 0.5); }

void report(const std::string& name, double value, const char* unit) {
  std::printf("%s\t%.6g\t%s\n", name.c_str(), value, unit);
  std::fflush(stdout);
}

struct Options {
  std::string program;
  int runs = 20;
  int idleSeconds = 10;
  int moves = 60;
  bool verbose = false;    // the bytes of the title screen and of two moves to stderr
  std::string startFloor;  // the floor program for the start with 100,000 bills
};

// Start-up to the full title screen and its bytes; then, in runs of their
// own, start and quit: "0" is typed the moment the title screen is complete
// (as a user typing ahead would), and the clock stops when the program has
// exited.
void measureStartAndQuit(const Options& options, const std::string& dataFile) {
  std::vector<double> toTitle, titleBytes, toExit, quitOnly;
  for (int run = 0; run < options.runs; ++run) {
    TempDirectory directory(dataFile);
    Session s(options.program, directory.path());
    require(s, s.waitFor([&] { return titleShown(s); }, 10000), "the title screen");
    toTitle.push_back(msBetween(s.forked(), s.lastArrival()));
    // The title screen ends with a beep and the cursor parked on row 24:
    // take the rest of that output too; then nothing more comes until a key.
    s.readUntilQuiet(100, 2000);
    titleBytes.push_back(static_cast<double>(s.bytesRead()));
    if (options.verbose && run == 0) s.dumpOutput("title screen", 0);
    s.send("0");
    require(s, s.waitExit(10000), "the exit after 0");
  }
  for (int run = 0; run < options.runs; ++run) {
    TempDirectory directory(dataFile);
    Session s(options.program, directory.path());
    require(s, s.waitFor([&] { return titleShown(s); }, 10000), "the title screen");
    TimePoint sent;
    s.send("0", &sent);
    require(s, s.waitExit(10000), "the exit after 0");
    if (!WIFEXITED(s.exitStatus()) || WEXITSTATUS(s.exitStatus()) != 0)
      throw std::runtime_error("the program did not exit with status 0 after 0");
    toExit.push_back(msBetween(s.forked(), s.endedAt()));
    quitOnly.push_back(msBetween(sent, s.endedAt()));
  }
  report("startup_to_title_ms", median(toTitle), "ms");
  report("startup_to_title_p90_ms", quantile(toTitle, 0.9), "ms");
  report("title_bytes", median(titleBytes), "bytes");
  report("start_and_quit_ms", median(toExit), "ms");
  report("quit_key_to_exit_ms", median(quitOnly), "ms");
}

// Waits for the next burst of blink output and for its end, so a key sent
// now has about a blink half-period before the next burst. The bursts take
// turns, marker on and marker off; `bursts` = 2 lands in the other half.
void syncToBlink(Session& s, int bursts) {
  for (int i = 0; i < bursts; ++i) {
    s.pump(400);
    s.readUntilQuiet(5, 400);
  }
}

struct MoveFigures {
  std::vector<double> bytes, floorBytes, ratios, writes, firstByteMs, markerMs;
};

// One move to (toRow, toColumn), timed from the key to the burst that shows
// the marker in its new cell; bytes from the key until the output is quiet
// again after that burst, beside the shortest update from what the
// terminal showed before the key to what it shows then (the floor). Where
// the program paces the blink, half the moves are sent while the marker is
// on, and then the bytes include taking it off its old cell.
void timeMove(Session& s, std::string_view key, int toRow, int toColumn, MoveFigures& figures,
              int phase, const char* dumpAs = nullptr) {
  syncToBlink(s, 1 + phase);
  const TerminalPicture shownBefore = s.screen().picture();
  const std::size_t before = s.bytesRead();
  const double writesBefore = writesOf(s.pid());
  TimePoint sent;
  s.send(key, &sent);
  TimePoint firstByte{};
  const bool shown = s.waitFor(
      [&] {
        if (firstByte == TimePoint{} && s.bytesRead() > before) firstByte = s.burstStart();
        return s.screen().markerAt(toRow, toColumn);
      },
      2000);
  require(s, shown, "the marker in its new cell");
  const TimePoint markerBurst = s.burstStart();
  s.readUntilQuiet(20, 500);
  const auto bytes = static_cast<double>(s.bytesRead() - before);
  const auto floor = static_cast<double>(shortestUpdateBytes(shownBefore, s.screen().picture()));
  figures.bytes.push_back(bytes);
  figures.floorBytes.push_back(floor);
  figures.ratios.push_back(floor > 0 ? bytes / floor : 0);
  figures.writes.push_back(writesOf(s.pid()) - writesBefore);
  if (dumpAs != nullptr) s.dumpOutput(dumpAs, before);
  figures.firstByteMs.push_back(msBetween(sent, firstByte));
  figures.markerMs.push_back(msBetween(sent, markerBurst));
}

// Title screen, mode 2, and the first Right that starts cursor mode with the
// marker on the top-left label.
void openCursorMode(Session& s) {
  require(s, s.waitFor([&] { return titleShown(s); }, 10000), "the title screen");
  s.readUntilQuiet(50, 2000);
  s.send("2");
  require(s, s.waitFor([&] { return pagePromptShown(s); }, 10000), "the page");
  s.readUntilQuiet(50, 2000);
  s.send(kRight);
  require(s, s.waitFor([&] { return cursorModeShown(s) && s.screen().markerAt(4, 4); }, 5000),
          "cursor mode");
}

// Nobody types for `seconds`: what the program costs meanwhile, reported
// as `prefix`_wakeups_per_second and so on.
void measureIdle(Session& s, int seconds, const std::string& prefix) {
  s.drainFor(500);
  const std::size_t bytesBefore = s.bytesRead();
  const double cpuBefore = cpuSecondsOf(s.pid()), ticksBefore = cpuSecondsFromStat(s.pid());
  const double wakeupsBefore = wakeupsOf(s.pid()), writesBefore = writesOf(s.pid());
  const TimePoint start = SteadyClock::now();
  s.drainFor(seconds * 1000);
  const double wall = msBetween(start, SteadyClock::now()) / 1000.0;
  const double cpuUsed = cpuSecondsOf(s.pid()) - cpuBefore;
  const double ticksUsed = cpuSecondsFromStat(s.pid()) - ticksBefore;
  report(prefix + "_wakeups_per_second", (wakeupsOf(s.pid()) - wakeupsBefore) / wall, "/s");
  report(prefix + "_writes", writesOf(s.pid()) - writesBefore, "writes");
  report(prefix + "_cpu_percent", 100.0 * cpuUsed / wall, "% of one core");
  report(prefix + "_cpu_percent_stat", 100.0 * ticksUsed / wall, "% of one core");
  report(prefix + "_seconds", wall, "s");
  report(prefix + "_bytes_per_second", static_cast<double>(s.bytesRead() - bytesBefore) / wall,
         "bytes/s");
}

void measureCursorMode(const Options& options, const std::string& dataFile) {
  TempDirectory directory(dataFile);
  Session s(options.program, directory.path());
  require(s, s.waitFor([&] { return titleShown(s); }, 10000), "the title screen");
  s.readUntilQuiet(50, 2000);
  measureIdle(s, std::max(1, options.idleSeconds / 2), "title_idle");
  openCursorMode(s);
  // The marker blinks by the terminal's means; nothing is sent.
  measureIdle(s, options.idleSeconds, "idle");

  // Along the label row of the top-left cell: left and right positions of
  // the same label, so the hint stays and only the marker moves.
  MoveFigures along;
  for (int i = 0; i < options.moves; ++i) {
    const int phase = (i / 2) % 2;
    const char* dumpAs = options.verbose && i < 4 && i % 2 == 0 ? "Right" : nullptr;
    if (i % 2 == 0)
      timeMove(s, kRight, 4, 9, along, phase, dumpAs);
    else
      timeMove(s, kLeft, 4, 4, along, phase);
  }
  report("move_bytes_min", quantile(along.bytes, 0.0), "bytes");
  report("move_bytes_median", median(along.bytes), "bytes");
  report("move_bytes_max", quantile(along.bytes, 1.0), "bytes");
  report("move_floor_bytes_min", quantile(along.floorBytes, 0.0), "bytes");
  report("move_floor_bytes_max", quantile(along.floorBytes, 1.0), "bytes");
  report("move_floor_ratio_median", median(along.ratios), "x");
  report("move_floor_ratio_max", quantile(along.ratios, 1.0), "x");
  report("move_writes_median", median(along.writes), "writes");
  report("move_writes_max", quantile(along.writes, 1.0), "writes");
  report("key_latency_median_ms", median(along.markerMs), "ms");
  report("key_latency_p90_ms", quantile(along.markerMs, 0.9), "ms");
  report("key_first_byte_median_ms", median(along.firstByteMs), "ms");

  // Down onto the first bill line of the cell and back up to the label:
  // the hint is rewritten as well.
  MoveFigures ontoBill;
  for (int i = 0; i < 12; ++i) {
    const int phase = (i / 2) % 2;
    const char* dumpAs = options.verbose && i < 4 && i % 2 == 0 ? "Down onto a bill" : nullptr;
    if (i % 2 == 0)
      timeMove(s, kDown, 5, 4, ontoBill, phase, dumpAs);
    else
      timeMove(s, kUp, 4, 4, ontoBill, phase);
  }
  report("move_with_hint_bytes_min", quantile(ontoBill.bytes, 0.0), "bytes");
  report("move_with_hint_bytes_median", median(ontoBill.bytes), "bytes");
  report("move_with_hint_bytes_max", quantile(ontoBill.bytes, 1.0), "bytes");
  report("move_with_hint_floor_bytes_min", quantile(ontoBill.floorBytes, 0.0), "bytes");
  report("move_with_hint_floor_bytes_max", quantile(ontoBill.floorBytes, 1.0), "bytes");
  report("move_with_hint_floor_ratio_median", median(ontoBill.ratios), "x");
  report("move_with_hint_floor_ratio_max", quantile(ontoBill.ratios, 1.0), "x");
  report("move_with_hint_writes_max", quantile(ontoBill.writes, 1.0), "writes");

  s.send("Q");
  require(s, s.waitFor([&] { return titleShown(s); }, 5000), "the title screen after Q");
  s.readUntilQuiet(50, 2000);
  s.send("0");
  require(s, s.waitExit(10000), "the exit");
}

// For one table size: start-up to the title screen (the data file loaded),
// mode 2 to the drawn page, and the peak memory of a whole session.
void measureTableSize(const Options& options, int bills) {
  const std::string dataFile = makeDataFile(bills, systemToday());
  std::vector<double> toTitle, toPage, maxRssKb;
  const int runs = std::max(3, options.runs / 4);
  for (int run = 0; run < runs; ++run) {
    TempDirectory directory(dataFile);
    Session s(options.program, directory.path());
    require(s, s.waitFor([&] { return titleShown(s); }, 30000), "the title screen");
    toTitle.push_back(msBetween(s.forked(), s.lastArrival()));
    s.readUntilQuiet(50, 2000);
    TimePoint sent;
    s.send("2", &sent);
    require(s, s.waitFor([&] { return pagePromptShown(s); }, 30000), "the page");
    toPage.push_back(msBetween(sent, s.lastArrival()));
    s.readUntilQuiet(50, 2000);
    // A few moves and back, so the session is a whole one.
    s.send(kRight);
    require(s, s.waitFor([&] { return s.screen().markerAt(4, 4); }, 5000), "cursor mode");
    for (int i = 0; i < 4; ++i) {
      s.send(kDown);
      s.drainFor(40);
    }
    s.send("Q");
    require(s, s.waitFor([&] { return titleShown(s); }, 5000), "the title screen after Q");
    s.readUntilQuiet(50, 2000);
    // Nothing changed, so "0" saves nothing: the peak is reached by now.
    const long peak = s.peakResidentKib();
    s.send("0");
    require(s, s.waitExit(30000), "the exit");
    maxRssKb.push_back(static_cast<double>(peak > 0 ? peak : s.usage().ru_maxrss));
  }
  const std::string size = std::to_string(bills);
  report("bills_" + size + "_startup_to_title_ms", median(toTitle), "ms");
  report("bills_" + size + "_mode2_to_page_ms", median(toPage), "ms");
  report("bills_" + size + "_peak_rss_kib", quantile(maxRssKb, 1.0), "KiB");
}

// The start with 100,000 bills beside its floor: the floor program reads
// and parses the same file, works out the totals and today's bills, and
// sends the bytes duemark sent for its first title screen (caught here
// first), then ends at a key, as "0" ends duemark. The two start in turn;
// each clock stops where the title screen is complete, and the floor's
// bytes are checked to be duemark's.
void measureStartFloor(const Options& options) {
  const std::string dataFile = makeDataFile(100'000, systemToday());
  TempDirectory screenPlace(dataFile);
  const std::string screenFile = (screenPlace.path() / "title.bytes").string();
  std::string screen;
  {
    Session s(options.program, screenPlace.path());
    require(s, s.waitFor([&] { return titleShown(s); }, 30000), "the title screen");
    s.readUntilQuiet(100, 2000);
    screen = s.output();
    s.send("0");
    require(s, s.waitExit(30000), "the exit");
  }
  std::ofstream(screenFile, std::ios::binary) << screen;
  const std::vector<std::string> floorArguments{"--title=" + screenFile};
  std::vector<double> ms, floorMs, ratios;
  const int runs = std::max(5, options.runs / 2);
  for (int run = 0; run < runs; ++run) {
    TempDirectory directory(dataFile);
    Session s(options.program, directory.path());
    require(s, s.waitFor([&] { return titleShown(s); }, 30000), "the title screen");
    ms.push_back(msBetween(s.forked(), s.lastArrival()));
    s.send("0");
    require(s, s.waitExit(30000), "the exit");

    Session f(options.startFloor, directory.path(), floorArguments);
    require(f, f.waitFor([&] { return titleShown(f); }, 30000), "the floor's title screen");
    floorMs.push_back(msBetween(f.forked(), f.lastArrival()));
    f.readUntilQuiet(20, 2000);
    if (f.output() != screen) throw std::runtime_error("the floor sent other bytes than duemark");
    f.send("0");
    require(f, f.waitExit(30000), "the floor's exit");
    if (!WIFEXITED(f.exitStatus()) || WEXITSTATUS(f.exitStatus()) != 0)
      throw std::runtime_error("the floor program failed");
    ratios.push_back(ms.back() / floorMs.back());
  }
  report("start_100000_ms", median(ms), "ms");
  report("start_100000_floor_ms", median(floorMs), "ms");
  report("start_100000_floor_ratio", median(ratios), "x");
}

int run(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--runs" && i + 1 < argc)
      options.runs = std::max(1, std::atoi(argv[++i]));
    else if (arg == "--idle-seconds" && i + 1 < argc)
      options.idleSeconds = std::max(1, std::atoi(argv[++i]));
    else if (arg == "--write-data" && i + 2 < argc) {
      // The data file a run uses, for looking at or profiling by hand.
      std::ofstream out(argv[i + 2], std::ios::binary);
      out << makeDataFile(std::atoi(argv[i + 1]), systemToday());
      return out ? 0 : 1;
    } else if (arg == "--start-floor" && i + 1 < argc) {
      options.startFloor = std::filesystem::absolute(argv[++i]).string();
    } else if (arg == "--verbose")
      options.verbose = true;
    else if (arg == "--quick") {
      options.runs = 5;
      options.idleSeconds = 2;
      options.moves = 20;
    } else if (options.program.empty())
      options.program = arg;
    else {
      std::fprintf(stderr, "program_measure: unknown argument %s\n", arg.c_str());
      return 2;
    }
  }
  if (options.program.empty() || access(options.program.c_str(), X_OK) != 0) {
    std::fprintf(stderr,
                 "usage: program_measure PATH-TO-DUEMARK [--runs N] [--idle-seconds S] [--quick] "
                 "[--verbose]\n");
    return 2;
  }
  // The program runs in its temporary directory.
  options.program = std::filesystem::absolute(options.program).string();
  std::signal(SIGPIPE, SIG_IGN);
  const std::string hundred = makeDataFile(100, systemToday());
  measureStartAndQuit(options, hundred);
  measureCursorMode(options, hundred);
  for (const int bills : {100, 10'000, 100'000}) measureTableSize(options, bills);
  if (!options.startFloor.empty()) measureStartFloor(options);
  return 0;
}

}  // namespace
}  // namespace duemark

int main(int argc, char** argv) {
  try {
    return duemark::run(argc, argv);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "program_measure: %s\n", error.what());
    return 1;
  }
}
