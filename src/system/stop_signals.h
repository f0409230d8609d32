#pragma once
// The signals that end the run from outside: each only notes itself, and
// the run ends at its next key wait, with the terminal put back.

namespace duemark {

// Flag-only handlers, installed before curses, for every signal that would
// end the process from outside: SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGUSR1,
// SIGUSR2, SIGALRM, SIGPIPE, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO,
// SIGPWR, SIGSTKFLT and the real-time signals. The run then ends at its next
// key wait and the terminal is put back. A SIGPIPE or SIGXFSZ that one of
// the program's own writes causes is no stop: that write fails (EPIPE,
// EFBIG) and its caller says so. The faults (SIGSEGV, SIGBUS, SIGFPE,
// SIGILL, SIGABRT, SIGSYS, SIGTRAP) are handled by the terminal's restore
// instead (see terminal/terminal_restore.h): terminal back at once, then the signal
// again.
void installStopSignals();
// The signal that asked the run to stop (SIGHUP also when the terminal
// went away without one), or 0.
int stopSignal();
// Readable from the first stop on, for waits that poll other descriptors;
// -1 before installStopSignals.
int stopSignalFd();

// Asks the run to stop as `signal` would (the first one asked is kept).
// Async-signal-safe.
void noteStop(int signal);

// From the first stop on (at once when one came already), `fd` writes to
// /dev/null: a write to a terminal that has stopped reading, which the
// stop's signal interrupts and its writer (curses) tries again, then ends,
// and so does every later one. -1 lets go of the descriptor, before it is
// closed.
void discardOnStop(int fd);
// True once a stop has turned that descriptor into /dev/null.
bool outputDiscarded();

}  // namespace duemark
