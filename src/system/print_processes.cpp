#include "system/print_processes.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstring>
#include <iterator>

#include "system/fault_signals.h"

namespace duemark {

namespace {

// What the fault handler reads.
std::atomic<pid_t> g_lp{0};  // lp while it is unreaped, else 0
// The program's children from before the print (ones it inherited when it
// was started): none of the print's.
const pid_t* g_before = nullptr;
std::atomic<std::size_t> g_beforeCount{0};

// The fault handlers from before the print, where one was put in for it.
struct sigaction g_beforePrint[std::size(kFaultSignals)];
bool g_handled[std::size(kFaultSignals)] = {};

// From here to the fault handler only calls that are safe in a signal
// handler: no allocation, no stdio, no opendir (std::to_chars and
// std::from_chars of a whole number are arithmetic alone).

// Field 4 of /proc/PID/stat, the parent's pid; 0 when it cannot be read.
pid_t parentOf(pid_t pid) {
  char path[48] = "/proc/";
  char* end = std::to_chars(path + 6, path + sizeof path, static_cast<unsigned long>(pid)).ptr;
  std::memcpy(end, "/stat", sizeof "/stat");
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  char text[1024];
  const ssize_t length = ::read(fd, text, sizeof text);
  ::close(fd);
  // The name in parentheses may hold blanks and ')', so the fields count
  // from the last ')': " STATE PARENT ...".
  ssize_t at = length;
  while (at > 0 && text[at - 1] != ')') --at;
  if (at <= 0 || at + 3 >= length) return 0;
  unsigned long parent = 0;
  std::from_chars(text + at + 3, text + length, parent);
  return static_cast<pid_t>(parent);
}

// `visit(pid)` for every process that /proc lists.
template <typename Visit>
void forEachProcess(Visit&& visit) {
  const int directory = ::open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directory < 0) return;
  // Records of struct linux_dirent64: the length at byte 16, the name at 19.
  alignas(8) char records[4096];
  for (;;) {
    const long filled = ::syscall(SYS_getdents64, directory, records, sizeof records);
    if (filled <= 0) break;
    for (long at = 0; at < filled;) {
      unsigned short length = 0;
      std::memcpy(&length, records + at + 16, sizeof length);
      const char* const name = records + at + 19;
      const char* const nameEnd = name + std::strlen(name);
      unsigned long pid = 0;
      if (std::from_chars(name, nameEnd, pid).ptr == nameEnd && pid > 0)
        visit(static_cast<pid_t>(pid));
      at += length;
    }
  }
  ::close(directory);
}

void waitFor(pid_t pid) {
  while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
  }
}

void endPrintProcesses() {
  const int savedErrno = errno;
  if (const pid_t lp = g_lp.exchange(0); lp > 0) {
    ::kill(-lp, SIGKILL);  // its whole group at once
    ::kill(lp, SIGKILL);   // should it have left the group
    waitFor(lp);
  }
  // A round at a time: each child reaped hands its own children to the
  // program for the next round, until one finds none. Only the program's
  // own children are signalled, and each keeps its number until it is
  // reaped here, so no other process can be hit.
  const pid_t self = ::getpid();
  const std::size_t beforeCount = g_beforeCount.load();
  auto fromBefore = [beforeCount](pid_t pid) {
    for (std::size_t i = 0; i < beforeCount; ++i) {
      if (g_before[i] == pid) return true;
    }
    return false;
  };
  for (;;) {
    pid_t found[256];
    std::size_t count = 0;
    forEachProcess([&](pid_t pid) {
      if (count < std::size(found) && parentOf(pid) == self && !fromBefore(pid)) {
        found[count++] = pid;
      }
    });
    if (count == 0) break;
    for (std::size_t i = 0; i < count; ++i) ::kill(found[i], SIGKILL);
    for (std::size_t i = 0; i < count; ++i) waitFor(found[i]);
  }
  errno = savedErrno;
}

// A fault during a print ends the print's processes, which would otherwise
// outlive the program, and then goes on as it would have without the print:
// to the handler from before it (the terminal's restore, a sanitizer's) or
// to the default action.
extern "C" void onFaultDuringPrint(int signal, siginfo_t* info, void* context) {
  endPrintProcesses();
  for (std::size_t i = 0; i < std::size(kFaultSignals); ++i) {
    if (kFaultSignals[i] != signal) continue;
    const struct sigaction& before = g_beforePrint[i];
    ::sigaction(signal, &before, nullptr);
    if ((before.sa_flags & SA_SIGINFO) != 0) {
      before.sa_sigaction(signal, info, context);
    } else if (before.sa_handler == SIG_DFL) {
      ::raise(signal);  // held until this handler returns, then the default action
    } else {
      before.sa_handler(signal);  // never SIG_IGN: none goes in over that
    }
  }
}

}  // namespace

PrintProcesses::PrintProcesses() {
  const pid_t self = ::getpid();
  forEachProcess([&](pid_t pid) {
    if (parentOf(pid) == self) before_.push_back(pid);
  });
  g_before = before_.data();
  g_beforeCount = before_.size();
  ::prctl(PR_GET_CHILD_SUBREAPER, &wasSubreaper_);
  ::prctl(PR_SET_CHILD_SUBREAPER, 1);
  struct sigaction action {};
  action.sa_sigaction = onFaultDuringPrint;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_SIGINFO;
  for (std::size_t i = 0; i < std::size(kFaultSignals); ++i) {
    // One that the program ignores stays ignored.
    g_handled[i] =
        ::sigaction(kFaultSignals[i], nullptr, &g_beforePrint[i]) == 0 &&
        ((g_beforePrint[i].sa_flags & SA_SIGINFO) != 0 || g_beforePrint[i].sa_handler != SIG_IGN) &&
        ::sigaction(kFaultSignals[i], &action, nullptr) == 0;
  }
}

PrintProcesses::~PrintProcesses() {
  endAll();
  for (std::size_t i = 0; i < std::size(kFaultSignals); ++i) {
    if (g_handled[i]) ::sigaction(kFaultSignals[i], &g_beforePrint[i], nullptr);
    g_handled[i] = false;
  }
  g_beforeCount = 0;
  g_before = nullptr;
  ::prctl(PR_SET_CHILD_SUBREAPER, wasSubreaper_);
}

void PrintProcesses::started(pid_t lp) { g_lp = lp; }

Result PrintProcesses::reapLp(int& status) {
  const pid_t lp = g_lp.exchange(0);
  if (lp <= 0) return Result::failure(std::strerror(ECHILD));
  while (::waitpid(lp, &status, 0) < 0) {
    if (errno != EINTR) return Result::failure(std::strerror(errno));
  }
  return {};
}

void PrintProcesses::endAll() { endPrintProcesses(); }

}  // namespace duemark
