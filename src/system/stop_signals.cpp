#include "system/stop_signals.h"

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
// What discardOnStop holds: the descriptor, /dev/null, and whether the one
// became the other.
volatile std::sig_atomic_t g_discardFd = -1;
int g_nullFd = -1;
volatile std::sig_atomic_t g_discarded = 0;

void discardNow() {
  const int fd = g_discardFd;
  if (fd >= 0 && g_nullFd >= 0 && ::dup3(g_nullFd, fd, O_CLOEXEC) == fd) g_discarded = 1;
}

// A SIGPIPE or SIGXFSZ that the kernel sends for one of the program's own
// writes (to a pipe whose reader is gone, or past the file size limit)
// carries SI_USER and the program's own pid. That write fails with EPIPE or
// EFBIG, and the code that made it reports it (the printer, the save); only
// the same signal sent by another process stops the run.
bool causedByOwnWrite(int signal, const siginfo_t* info) {
  return (signal == SIGPIPE || signal == SIGXFSZ) && info != nullptr && info->si_code == SI_USER &&
         info->si_pid == ::getpid();
}

extern "C" void onStopSignal(int signal, siginfo_t* info, void*) {
  if (!causedByOwnWrite(signal, info)) noteStop(signal);
}

}  // namespace

void noteStop(int signal) {
  if (g_stopSignal == 0) g_stopSignal = signal;
  const int savedErrno = errno;
  discardNow();
  if (g_stopPipe[1] >= 0) {
    ssize_t ignored = ::write(g_stopPipe[1], "", 1);
    (void)ignored;
  }
  errno = savedErrno;
}

void discardOnStop(int fd) {
  if (g_nullFd < 0) g_nullFd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  g_discardFd = fd;
  if (g_stopSignal != 0) discardNow();  // also when the stop comes meanwhile: twice
}

bool outputDiscarded() { return g_discarded != 0; }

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
  // chose to ignore stays ignored, as it would not end the run. One call a
  // signal: the handler goes in, and out again where the old action was
  // SIG_IGN. They are held back meanwhile, and putting SIG_IGN back drops
  // one that came in between, so an ignored signal is never seen as a stop.
  sigset_t others, before;
  sigemptyset(&others);
  const int kOthers[] = {SIGUSR1,   SIGUSR2, SIGALRM, SIGPIPE, SIGXCPU,  SIGXFSZ,
                         SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGSTKFLT};
  for (int signal : kOthers) sigaddset(&others, signal);
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) sigaddset(&others, signal);
  sigprocmask(SIG_BLOCK, &others, &before);
  auto install = [&action](int signal) {
    struct sigaction previous {};
    if (sigaction(signal, &action, &previous) == 0 && previous.sa_handler == SIG_IGN) {
      sigaction(signal, &previous, nullptr);
    }
  };
  for (int signal : kOthers) install(signal);
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) install(signal);
  sigprocmask(SIG_SETMASK, &before, nullptr);
}

int stopSignal() { return g_stopSignal; }

int stopSignalFd() { return g_stopPipe[0]; }

}  // namespace duemark
