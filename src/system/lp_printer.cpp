#include "system/lp_printer.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <string>
#include <utility>

#include "console/cp437.h"
#include "console/trimmed.h"
#include "system/descriptor.h"
#include "system/print_processes.h"

extern char** environ;

namespace duemark {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::chrono::milliseconds kGrace{500};  // between SIGTERM and SIGKILL
// Kept of lp's standard error, of which only the first line is shown.
constexpr std::size_t kErrorTextLimit = 4096;
constexpr std::size_t kWriteChunk = 65536;
constexpr int kExitCheckMs = 20;  // how often lp's exit is looked for without a pidfd

Result printerError(std::string_view why) {
  return Result::failure("PRINTER ERROR: " + std::string(why));
}

// A signal's disposition for the lifetime of the object. SIGPIPE is ignored
// while printing: `lp` may stop reading early, and that must be an error
// message, not the end of the program. SIGCHLD is at its default, for a
// program started with it ignored would never see lp's exit status.
class ScopedDisposition {
 public:
  ScopedDisposition(int signal, void (*handler)(int)) : signal_(signal) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    sigaction(signal_, &action, &previous_);
  }
  ~ScopedDisposition() { sigaction(signal_, &previous_, nullptr); }
  ScopedDisposition(const ScopedDisposition&) = delete;
  ScopedDisposition& operator=(const ScopedDisposition&) = delete;

 private:
  int signal_;
  struct sigaction previous_ {};
};

int msUntil(Clock::time_point deadline) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return static_cast<int>(std::clamp<decltype(left)>(left, 0, INT_MAX));
}

bool readable(int fd) {
  struct pollfd p = {fd, POLLIN, 0};
  return fd >= 0 && poll(&p, 1, 0) > 0;
}

// lp has ended (or cannot be waited for). It stays unreaped, a zombie, so
// its process group's number cannot go to another process while the group
// may still be signalled.
bool hasExited(pid_t child) {
  siginfo_t info{};
  return waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) != 0 ||
         info.si_pid == child;
}

// Readable when lp has ended; -1 where the kernel has no pidfd.
int exitDescriptor(pid_t child) { return static_cast<int>(syscall(SYS_pidfd_open, child, 0)); }

// Keeps the first bytes of what waits on the non-blocking `fd` and drops the
// rest, so lp never blocks on a full pipe. False at the end of the stream.
bool drain(int fd, std::string& kept) {
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) {
      const std::size_t room = kErrorTextLimit - std::min(kErrorTextLimit, kept.size());
      kept.append(buffer, std::min(static_cast<std::size_t>(n), room));
      continue;
    }
    return n < 0 && (errno == EAGAIN || errno == EINTR);
  }
}

// SIGTERM to lp's whole group, a short grace, then SIGKILL for whatever is
// left of it (a child that ignores SIGTERM, say).
void endGroup(pid_t child, int exitFd) {
  kill(-child, SIGTERM);
  const auto graceEnd = Clock::now() + kGrace;
  while (!hasExited(child) && Clock::now() < graceEnd) {
    struct pollfd exited = {exitFd, POLLIN, 0};  // a negative fd only waits
    poll(&exited, 1, exitFd >= 0 ? msUntil(graceEnd) : kExitCheckMs);
  }
  kill(-child, SIGKILL);
}

// One line of `text` as row 24 can show it: UTF-8 turned into code page 437
// where it has the glyph, every control and anything else a '?'.
std::string screenText(std::string_view text) {
  std::string shown;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // Bytes that follow the lead byte of a UTF-8 sequence.
    std::size_t extra = 0;
    if (lead >= 0xC2 && lead < 0xF5) extra = lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
    char32_t ch = lead < 0x80 ? lead : 0xFFFD;
    std::size_t length = 1;
    if (extra > 0 && i + extra < text.size()) {
      char32_t decoded = lead & (0x3F >> extra);
      std::size_t k = 1;
      for (; k <= extra && (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80; ++k) {
        decoded = (decoded << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
      }
      if (k > extra) {
        ch = decoded;
        length = extra + 1;
      }
    }
    i += length;
    if (ch == U'\t') {
      shown += ' ';
    } else if (ch >= 0x20 && ch < 0x7F) {
      shown += static_cast<char>(ch);
    } else {
      const int code = ch >= 0xA0 ? unicodeToCp437(ch) : -1;
      shown += code >= 0x80 ? static_cast<char>(code) : '?';
    }
  }
  return shown;
}

// The first line of lp's standard error that says something, or "".
std::string firstLine(std::string_view text) {
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    const std::string_view line = trimmed(text.substr(0, end), " \t\r");
    text.remove_prefix(std::min(end + 1, text.size()));
    if (line.empty()) continue;
    return screenText(line);
  }
  return {};
}

// lp running in a session of its own: the ends of its pipes this side keeps
// (its standard input and its standard error), and what says it has ended.
struct LpRun {
  pid_t child = -1;
  Descriptor toLp, fromLp;
  Descriptor exitFd;  // see exitDescriptor()
};

// No shell: the program is found on PATH and run with the lines on its
// standard input. Its output must not scribble on the screen, and it gets
// no controlling terminal to prompt on. Its own session is its own process
// group, which is ended as a whole on a stop or a time-out.
Result startLp(LpRun& run) {
  int inputPipe[2], errorPipe[2];
  if (pipe2(inputPipe, O_CLOEXEC) != 0) return printerError(std::strerror(errno));
  Descriptor lpInput(inputPipe[0]), toLp(inputPipe[1]);
  if (pipe2(errorPipe, O_CLOEXEC) != 0) return printerError(std::strerror(errno));
  Descriptor fromLp(errorPipe[0]), lpErrors(errorPipe[1]);
  // Only this side waits in poll; lp's ends stay blocking.
  fcntl(toLp.get(), F_SETFL, O_NONBLOCK);
  fcntl(fromLp.get(), F_SETFL, O_NONBLOCK);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, lpInput.get(), STDIN_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, lpErrors.get(), STDERR_FILENO);

  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults, noneBlocked;
  sigemptyset(&defaults);
  for (int signal : {SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&defaults, signal);
  sigemptyset(&noneBlocked);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setsigmask(&attributes, &noneBlocked);
  posix_spawnattr_setflags(&attributes,
                           POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSID);

  char program[] = "lp";
  char* argv[] = {program, nullptr};
  const int spawnError = posix_spawnp(&run.child, program, &actions, &attributes, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (spawnError != 0) {
    return printerError(spawnError == ENOENT ? "lp not found" : std::strerror(spawnError));
  }
  run.toLp = std::move(toLp);
  run.fromLp = std::move(fromLp);
  return {};
}

// What the pump saw while lp ran.
struct Pumped {
  std::string failure;    // why the wait was given up, or ""
  std::string errorText;  // the first bytes of lp's standard error
  std::size_t written = 0;
  int writeError = 0;
};

// Feeds `bytes` to lp and keeps what it says until it ends, the deadline
// passes, a stop comes or the break key is pressed. lp's standard input is
// closed when it returns.
Pumped pump(LpRun& run, std::string_view bytes, std::chrono::milliseconds timeLimit, int stopFd,
            int keyboardFd, const std::function<bool()>& breakPressed) {
  Pumped out;
  const int exitFd = run.exitFd.get();
  const auto deadline = Clock::now() + timeLimit;
  if (bytes.empty()) run.toLp.reset();
  while (!hasExited(run.child)) {
    if (Clock::now() >= deadline) {
      const auto seconds = std::chrono::ceil<std::chrono::seconds>(timeLimit).count();
      out.failure = "lp did not finish in " + std::to_string(seconds) + " s and was stopped";
      break;
    }
    // Negative descriptors (closed, or none) are left out by poll.
    struct pollfd fds[] = {{stopFd, POLLIN, 0},
                           {breakPressed ? keyboardFd : -1, POLLIN, 0},
                           {run.toLp.get(), POLLOUT, 0},
                           {run.fromLp.get(), POLLIN, 0},
                           {exitFd, POLLIN, 0}};
    const int timeout = exitFd >= 0 ? msUntil(deadline) : std::min(msUntil(deadline), kExitCheckMs);
    if (poll(fds, 5, timeout) < 0 && errno != EINTR) {
      out.failure = std::strerror(errno);
      break;
    }
    if (fds[0].revents != 0 || (fds[1].revents != 0 && breakPressed())) {
      out.failure = "printing stopped";
      break;
    }
    if (fds[2].revents != 0) {
      const ssize_t n = ::write(run.toLp.get(), bytes.data() + out.written,
                                std::min(kWriteChunk, bytes.size() - out.written));
      if (n > 0) out.written += static_cast<std::size_t>(n);
      if (n < 0 && errno != EAGAIN && errno != EINTR) out.writeError = errno;
      if (out.writeError != 0 || out.written == bytes.size()) run.toLp.reset();
    }
    if (fds[3].revents != 0 && !drain(run.fromLp.get(), out.errorText)) run.fromLp.reset();
  }
  run.toLp.reset();
  return out;
}

// How the print went, from lp's exit status, what it said and how much of
// `size` bytes it took.
Result verdict(int status, const Pumped& pumped, std::size_t size) {
  const std::string said = firstLine(pumped.errorText);
  if (WIFSIGNALED(status)) {
    return printerError(said.empty() ? "lp ended by signal " + std::to_string(WTERMSIG(status))
                                     : said);
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
    if (!said.empty()) return printerError(said);
    // 127 is how a spawn reports a program it could not run.
    if (WEXITSTATUS(status) == 127) return printerError("lp not found");
    return printerError("lp exit status " + std::to_string(WEXITSTATUS(status)));
  }
  if (pumped.written < size) {
    const int error = pumped.writeError;
    if (error == 0 || error == EPIPE) return printerError("lp stopped reading");
    return printerError("lp did not take the lines: " + std::string(std::strerror(error)));
  }
  return {};
}

}  // namespace

Result LpPrinter::print(std::string_view bytes, const std::function<bool()>& breakPressed) {
  if (readable(stopFd_) || (breakPressed && breakPressed())) {
    return printerError("printing stopped");
  }

  ScopedDisposition brokenPipe(SIGPIPE, SIG_IGN), childEnded(SIGCHLD, SIG_DFL);
  PrintProcesses processes;
  LpRun run;
  if (Result started = startLp(run); !started.ok()) return started;
  processes.started(run.child);

  run.exitFd.reset(exitDescriptor(run.child));
  Pumped pumped = pump(run, bytes, timeLimit_, stopFd_, keyboardFd_, breakPressed);
  if (!pumped.failure.empty()) {
    endGroup(run.child, run.exitFd.get());
    processes.endAll();
    return printerError(pumped.failure);
  }
  // What lp wrote just before it ended (a child of its own may hold the
  // pipe open, so no waiting for the end of the stream).
  if (run.fromLp.get() >= 0) drain(run.fromLp.get(), pumped.errorText);

  int status = 0;
  const Result reaped = processes.reapLp(status);
  processes.endAll();  // what lp left running
  if (!reaped.ok()) return printerError(reaped.message());
  return verdict(status, pumped, bytes.size());
}

}  // namespace duemark
