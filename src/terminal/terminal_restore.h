#pragma once
// Every way out of the program puts the terminal back. The normal ways go
// through CursesTerminal::restore(); these hooks cover the rest: std::exit
// and std::terminate call the terminal's own leave function, and the faults
// of the program itself (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS,
// SIGTRAP) are met by a handler limited to what is safe in a signal: the
// saved terminal modes and a reset sequence, then the signal again, for its
// core dump and its status.

#include <string>

struct termios;

namespace duemark {

// What std::exit and std::terminate call for the live terminal; it must do
// nothing when the terminal is already restored.
using LeaveTerminal = void (*)(void* terminal);

// Makes `terminal` the live one for std::exit and std::terminate.
void armExitRestore(LeaveTerminal leave, void* terminal);
// The fault handlers put `modes` back on `modesFd` and send `reset` (cut at
// 256 bytes) to `outputFd`: standard input may be open for reading only.
// A handler already there (a sanitizer's, say) is left alone.
void armFaultRestore(int modesFd, int outputFd, const struct termios& modes,
                     const std::string& reset);
// Takes the hooks away again (before the terminal is restored normally);
// std::terminate goes back to the handler it had before.
void disarmRestore(void* terminal);

// After a stop, whose signal turned curses' output into /dev/null (see
// system/stop_signals.h), so that curses' own restore went nowhere: `modes` back on
// standard input at once (none when null), and `reset` to standard output
// without ever blocking. A terminal that takes nothing for a second has
// stopped reading: the drawing it has not read yet is dropped, to make room
// for the reset.
void restoreWithoutWaiting(const struct termios* modes, const std::string& reset);

// The reset a fault handler sends: attributes off, cursor shown, keypad
// mode off, mouse reporting off, as the terminal's description spells them.
std::string faultResetSequence();

}  // namespace duemark
