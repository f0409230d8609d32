#pragma once
// What the program asks of the terminal's description (terminfo) outside
// curses' drawing: whether the type can show the screen at all, and capability
// strings sent through tputs, which alone knows their padding marks ("$<5>"
// on a VT100).

#include <cstdio>
#include <string>

#include "ports/result.h"

namespace duemark {

// Ok when the terminal type in TERM can show the screen: it is known, it
// can move the cursor, and its description allows 80 columns by 24 rows;
// otherwise why not. Only the description is read; nothing is sent to the
// terminal. Call it before curses starts.
Result checkTerminalType(int fd);

// The number of colours the description of the type in TERM gives; 0 when
// the type is unknown (or TERM unset) or has none, as "dumb" has. Reads the
// description alone, as checkTerminalType does.
int describedColors(int fd);

// What tputs sends for `sequence` (a capability string or one made from it
// by tiparm), for a crash handler that may not call tputs itself.
std::string tputsBytes(const std::string& sequence);

// A capability string of the loaded description, or "" when it has none.
std::string capability(const char* name);

// What turns mouse reporting off again; "" when the terminal has none.
std::string mouseOffSequence();

// The look the terminal's own cursor takes as the cursor marker, and what
// puts it back: a blinking block (DECSCUSR 1; back with Se) and the
// marker's magenta (the cursor-colour sequence; back with Cr), each where
// the loaded description has it (Ss, Cs) or TERM names an xterm, which has
// both. `shaped`: the blink comes from the shape's sequence, so the cursor
// must not be made very visible as well (xterm takes the two blinks
// together as none). Empty strings where the terminal has neither.
struct CursorLook {
  std::string set, reset;
  bool shaped = false;
};
CursorLook markerCursorLook();

// ncurses has no switch to keep off the alternate screen, and newterm has
// already queued the switch to it. Empties the two strings in the loaded
// entry (so endwin and the resume after Ctrl-Z send nothing for them), lets
// the queued output go, and switches back at once on `terminal`, curses'
// output: the program then draws on the normal screen and its last screen
// stays on view after the exit.
void keepNormalScreen(std::FILE* terminal);

// Sends `sequence` through tputs to `terminal` and flushes it.
void sendSequence(std::FILE* terminal, const std::string& sequence);

}  // namespace duemark
