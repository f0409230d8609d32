#include "platform/stop_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <initializer_list>

namespace duemark {

namespace {

volatile std::sig_atomic_t g_stopSignal = 0;
// A self-pipe for waits outside the key loop (a print): the byte written on
// a stop is never read, so the read end stays readable and no wait that
// starts later can miss the stop.
int g_stopPipe[2] = {-1, -1};

// A SIGPIPE or SIGXFSZ that the kernel sends for one of the program's own
// writes (to a pipe whose reader is gone, or past the file size limit)
// carries SI_USER and the program's own pid. That write fails with EPIPE or
// EFBIG, and the code that made it reports it (the printer, the save); only
// the same signal sent by another process stops the run.
bool causedByOwnWrite(int signal, const siginfo_t* info) {
  return (signal == SIGPIPE || signal == SIGXFSZ) && info != nullptr &&
         info->si_code == SI_USER && info->si_pid == ::getpid();
}

extern "C" void onStopSignal(int signal, siginfo_t* info, void*) {
  if (!causedByOwnWrite(signal, info)) noteStop(signal);
}

}  // namespace

void noteStop(int signal) {
  if (g_stopSignal == 0) g_stopSignal = signal;
  if (g_stopPipe[1] >= 0) {
    const int savedErrno = errno;
    ssize_t ignored = ::write(g_stopPipe[1], "", 1);
    (void)ignored;
    errno = savedErrno;
  }
}

void installStopSignals() {
  if (g_stopPipe[0] < 0 && pipe2(g_stopPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    g_stopPipe[0] = g_stopPipe[1] = -1;  // waits then end only by their time limit
  }
  struct sigaction action {};
  action.sa_sigaction = onStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_SIGINFO;  // no SA_RESTART: the key wait must end at once
  // Installed even where the signal was ignored: a job started in the
  // background of a script ignores SIGINT and SIGQUIT, and a window that
  // closes must end the run all the same.
  for (int signal : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) sigaction(signal, &action, nullptr);
  // Every other signal that would end the process; one that the parent
  // chose to ignore stays ignored, as it would not end the run.
  auto install = [&action](int signal) {
    struct sigaction current {};
    if (sigaction(signal, nullptr, &current) == 0 && current.sa_handler != SIG_IGN) {
      sigaction(signal, &action, nullptr);
    }
  };
  for (int signal : {SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF,
                     SIGIO, SIGPWR, SIGSTKFLT}) {
    install(signal);
  }
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) install(signal);
}

int stopSignal() { return g_stopSignal; }

int stopSignalFd() { return g_stopPipe[0]; }

}  // namespace duemark
