/*
 * Picks which model rows a window shows, first from its size alone, then at exit from what the
 * cells still hold.
 */
#include "terminal/terminal_size.h"

namespace duemark {

namespace {

bool isBlank(std::uint8_t code) { return code == 32 || code == 0 || code == 255; }

}  // namespace

WindowView viewFor(int rows, int columns) {
  if (columns < kScreenColumns || rows < kLeastRows) return {};
  return {true, rows >= kScreenRows ? 0 : kScreenRows - rows};
}

int rowsInUse(const ScreenCells& cells) {
  for (int row = kScreenRows; row > 0; --row) {
    for (int column = 0; column < kScreenColumns; ++column) {
      if (!isBlank(cells[static_cast<std::size_t>((row - 1) * kScreenColumns + column)].code)) {
        return row;
      }
    }
  }
  return 0;
}

WindowView viewAtExit(WindowView running, const ScreenCells& cells) {
  // With one row hidden, content down to row 24 passes (24 <= 25 - 1) and the view moves to the
  // top.
  if (running.fits && running.hiddenRows > 0 &&
      rowsInUse(cells) <= kScreenRows - running.hiddenRows) {
    running.hiddenRows = 0;
  }
  return running;
}

}  // namespace duemark
