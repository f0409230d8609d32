#include "terminal/window_change_signal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace duemark {

namespace {

int g_pipe[2] = {-1, -1};
struct sigaction g_previous {};

extern "C" void onWindowChange(int signal, siginfo_t* info, void* context) {
  const int savedErrno = errno;
  if ((g_previous.sa_flags & SA_SIGINFO) != 0) {
    if (g_previous.sa_sigaction != nullptr) g_previous.sa_sigaction(signal, info, context);
  } else if (g_previous.sa_handler != SIG_DFL && g_previous.sa_handler != SIG_IGN) {
    g_previous.sa_handler(signal);
  }
  // Full means a byte is already waiting, which is all a wait needs.
  ssize_t ignored = ::write(g_pipe[1], "", 1);
  (void)ignored;
  errno = savedErrno;
}

}  // namespace

void watchWindowChanges() {
  if (g_pipe[0] >= 0) return;
  if (pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    g_pipe[0] = g_pipe[1] = -1;
    return;
  }
  struct sigaction action {};
  action.sa_sigaction = onWindowChange;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_SIGINFO | SA_RESTART;  // as curses' own: a resize is no error of a write
  if (sigaction(SIGWINCH, &action, &g_previous) != 0) {
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
  }
}

int windowChangeFd() { return g_pipe[0]; }

void clearWindowChanges() {
  if (g_pipe[0] < 0) return;
  char bytes[64];
  while (::read(g_pipe[0], bytes, sizeof bytes) > 0) {
  }
}

}  // namespace duemark
