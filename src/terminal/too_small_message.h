#pragma once
// The message a window too small for the screen shows instead of it; kept
// apart from curses so its lines can be checked without a terminal.

#include <string>
#include <vector>

namespace duemark {

// The message's lines for a window of `columns` by `rows`: short lines,
// broken between words where the window is narrower still (a word longer
// than a line is cut), and no more lines than the window has rows. Curses
// would break long lines at any column, and the next line would then
// overwrite the end of the one before (the sizes it names, say).
std::vector<std::string> tooSmallMessage(int columns, int rows);

}  // namespace duemark
