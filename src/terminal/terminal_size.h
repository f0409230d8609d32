#pragma once
// How the 25-row screen fits a window; kept apart from curses so the rules
// can be checked without a terminal.

#include "ports/console_port.h"

namespace duemark {

// Which rows of the screen model a window of `rows` by `columns` shows.
struct WindowView {
  bool fits = false;   // false: the "too small" message shows instead
  int hiddenRows = 0;  // model rows above the window's top row
  bool operator==(const WindowView&) const = default;
};

// 80x25 and larger show the whole screen from its top-left corner. Exactly
// 24 rows (the usual default window) show rows 2 to 25: row 1 is only the
// banner or a page's top frame, while rows 24 and 25 carry the prompt line
// and the totals. Anything smaller does not fit.
WindowView viewFor(int rows, int columns);

inline constexpr int kLeastRows = kScreenRows - 1;

// The number of model rows from the top down to the last one that holds
// anything but blanks (0 for a blank screen).
int rowsInUse(const ScreenCells& cells);

// The view to leave on a window at the end of the run: a 24-row window
// shows rows 1 to 24 when row 25 is blank (the ">END DUEMARK" screen), so
// that nothing the program left behind stays hidden above the window.
WindowView viewAtExit(WindowView running, const ScreenCells& cells);

}  // namespace duemark
