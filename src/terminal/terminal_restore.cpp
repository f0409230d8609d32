#include "terminal/terminal_restore.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "system/fault_signals.h"
#include "terminal/terminfo.h"

namespace duemark {

namespace {

LeaveTerminal g_leave = nullptr;
void* g_liveTerminal = nullptr;
std::terminate_handler g_previousTerminate = nullptr;

void leaveLiveTerminal() {
  if (g_liveTerminal != nullptr) g_leave(g_liveTerminal);
}

// What a crash handler may still do (async-signal-safe): put the saved
// terminal modes back and send the cursor-visible and reset sequences.
struct EmergencyReset {
  bool armed = false;
  int modesFd = -1;   // where the modes were read (standard input)
  int outputFd = -1;  // where the terminal's output goes (standard output)
  struct termios modes {};
  char sequence[256] = {};
  std::size_t length = 0;
};
EmergencyReset g_emergency;

extern "C" void onFatalSignal(int signal) {
  if (g_emergency.armed) {
    g_emergency.armed = false;
    tcsetattr(g_emergency.modesFd, TCSANOW, &g_emergency.modes);
    ssize_t ignored = ::write(g_emergency.outputFd, g_emergency.sequence, g_emergency.length);
    (void)ignored;
  }
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

bool isDefault(const struct sigaction& action) {
  return action.sa_handler == SIG_DFL && (action.sa_flags & SA_SIGINFO) == 0;
}

// One write to standard output that does not wait. O_NONBLOCK belongs to
// the open terminal, which the shell shares: it is set for this write only.
ssize_t writeNow(const char* bytes, std::size_t length) {
  const int flags = fcntl(STDOUT_FILENO, F_GETFL);
  if (flags < 0) return -1;
  fcntl(STDOUT_FILENO, F_SETFL, flags | O_NONBLOCK);
  const ssize_t written = ::write(STDOUT_FILENO, bytes, length);
  const int error = errno;
  fcntl(STDOUT_FILENO, F_SETFL, flags);
  errno = error;
  return written;
}

// As much of `bytes` as the terminal takes within `patience`: true when all.
bool sendWithin(const std::string& bytes, std::chrono::milliseconds patience) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + patience;
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t written = writeNow(bytes.data() + sent, bytes.size() - sent);
    if (written > 0) {
      sent += static_cast<std::size_t>(written);
      continue;
    }
    if (written < 0 && errno != EAGAIN && errno != EINTR) return false;  // gone
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return false;
    struct pollfd output {
      STDOUT_FILENO, POLLOUT, 0
    };
    poll(&output, 1, static_cast<int>(left.count()));
  }
  return true;
}

}  // namespace

void armExitRestore(LeaveTerminal leave, void* terminal) {
  g_leave = leave;
  g_liveTerminal = terminal;
  static bool atExitRegistered = false;
  if (!atExitRegistered) {
    atExitRegistered = true;
    std::atexit(leaveLiveTerminal);
  }
  g_previousTerminate = std::set_terminate([] {
    std::terminate_handler next = nullptr;
    if (g_liveTerminal != nullptr) {
      next = g_previousTerminate;
      leaveLiveTerminal();
    }
    if (next != nullptr) next();
    std::abort();
  });
}

void armFaultRestore(int modesFd, int outputFd, const struct termios& modes,
                     const std::string& reset) {
  g_emergency.modesFd = modesFd;
  g_emergency.outputFd = outputFd;
  g_emergency.modes = modes;
  g_emergency.length = std::min(reset.size(), sizeof g_emergency.sequence);
  std::memcpy(g_emergency.sequence, reset.data(), g_emergency.length);
  g_emergency.armed = true;
  // One call a signal where nothing else handles it: the handler goes in,
  // and the old one back where there was one (a sanitizer's, a debugger's).
  for (int signal : kFaultSignals) {
    struct sigaction action {
    }, previous{};
    action.sa_handler = onFatalSignal;
    sigemptyset(&action.sa_mask);
    sigaddset(&action.sa_mask, signal);
    action.sa_flags = SA_RESTART;
    if (sigaction(signal, &action, &previous) == 0 && !isDefault(previous)) {
      sigaction(signal, &previous, nullptr);
    }
  }
}

void disarmRestore(void* terminal) {
  g_emergency.armed = false;
  for (int signal : kFaultSignals) {
    struct sigaction current {};
    if (sigaction(signal, nullptr, &current) == 0 && current.sa_handler == onFatalSignal) {
      std::signal(signal, SIG_DFL);
    }
  }
  if (g_liveTerminal == terminal) {
    g_liveTerminal = nullptr;
    std::set_terminate(g_previousTerminate);
  }
}

void restoreWithoutWaiting(const struct termios* modes, const std::string& reset) {
  // TCSADRAIN, as curses has it, would wait for the output.
  if (modes != nullptr) tcsetattr(STDIN_FILENO, TCSANOW, modes);
  if (!sendWithin(reset, std::chrono::seconds(1))) {
    tcflush(STDOUT_FILENO, TCOFLUSH);
    sendWithin(reset, std::chrono::milliseconds(0));
  }
}

std::string faultResetSequence() {
  std::string reset;
  for (const char* name : {"sgr0", "cnorm", "rmkx"}) reset += tputsBytes(capability(name));
  return reset + mouseOffSequence();
}

}  // namespace duemark
