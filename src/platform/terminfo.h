#pragma once
// What the program asks of the terminal's description (terminfo) outside
// curses' drawing: whether the type can show the screen at all, and capability
// strings sent through tputs, which alone knows their padding marks ("$<5>"
// on a VT100).

#include <string>

namespace duemark {

// "" when the terminal type in TERM can show the screen: it is known, it
// can move the cursor, and its description allows 80 columns by 24 rows.
// Otherwise the reason, for standard error. Only the description is read;
// nothing is sent to the terminal. Call it before curses starts.
std::string terminalTypeProblem(int fd);

// What tputs sends for `sequence` (a capability string or one made from it
// by tiparm), for a crash handler that may not call tputs itself.
std::string tputsBytes(const std::string& sequence);

// Sends `sequence` through tputs to standard output and flushes it.
void sendSequence(const std::string& sequence);

}  // namespace duemark
