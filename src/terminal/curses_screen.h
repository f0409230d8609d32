#pragma once
// The drawing half of the real terminal: the screen model as curses cells
// (code page 437 glyphs, PC colours), the part a 24-row window shows, and
// the "too small" message in place of the screen. The cursor marker, where
// the terminal shows it by itself, is the terminal's own cursor on the
// marker's cell (the cell keeps its own character and colour), or where the
// terminal has no cursor to show, a cell drawn blinking over the model.
// Only the cells that changed since the last screen are handed to curses.

#include <array>
#include <cstdio>
#include <string>

#include "ports/console_port.h"
#include "terminal/direct_cells.h"
#include "terminal/terminfo.h"

namespace duemark {

class CursesScreen {
 public:
  // Once curses has started on `output`: what the terminal can show.
  void start(bool utf8, std::FILE* output);
  // Shows `cells` (kept for later while the window is too small).
  void present(const ScreenCells& cells);
  // Whether the terminal shows a blinking marker by itself: its own cursor,
  // or its blink attribute. Then `blinking` is shown from the next present
  // on.
  bool blinks() const { return ownCursor_ || blinks_; }
  void setBlinking(const BlinkingCell& blinking) { blinking_ = blinking; }
  // What puts the cursor's shape and colour back, for a restore after a
  // fault (whether or not the marker was shown), and for the normal one
  // (only once it was).
  const std::string& cursorLookReset() const { return look_.reset; }
  std::string cursorLookToReset() const { return lookSent_ ? look_.reset : std::string(); }
  // After a change of the window's size, and at the start.
  void checkSize();
  // The terminal row where the shell's prompt goes after the exit: below
  // the last row with text. A 24-row window first shows row 1 again when
  // row 25 holds nothing (">END DUEMARK" must be seen after the exit),
  // unless `redraw` is false: the output no longer reaches the terminal.
  int rowAfterExit(bool redraw);

  bool tooSmall() const { return tooSmall_; }
  int hiddenRows() const { return hiddenRows_; }  // model rows above the window's top

 private:
  short pairFor(int foreground, int background);
  void drawCell(std::size_t index, Cell cell);
  void drawAll();
  void showTooSmall();
  // The window cell (row * 80 + column) where the terminal's own cursor
  // shows the marker; -1: hidden (no marker, or the screen not on view).
  int cursorTarget() const;
  // Sends curses' picture, with the terminal's cursor on that cell.
  void update();
  // Where the cells first to last (model indices, on one row) changed
  // alone: sends them past curses when they allow it (see DirectCells).
  void sendDirectly(std::size_t first, std::size_t last);

  bool utf8_ = false;
  std::FILE* output_ = nullptr;
  int colors_ = 0;     // 0: no colour
  int pairLimit_ = 0;  // COLOR_PAIRS
  int nextPair_ = 1;
  std::array<short, 16 * 8> pairs_{};  // by foreground * 8 + background; 0 = none yet
  std::array<wchar_t, 256> glyphs_{};
  bool blinks_ = false;
  bool ownCursor_ = false;     // the terminal can show its cursor (cnorm or cvvis)
  bool normalCursor_ = false;  // cnorm
  bool veryVisible_ = false;   // cvvis
  CursorLook look_;
  DirectCells direct_;
  bool lookSent_ = false;
  int cursorAt_ = -1;  // the window cell (row * 80 + column) the shown cursor is on; -1: hidden
  BlinkingCell blinking_;
  ScreenCells shown_{};           // the model, with a blinking cell over it where drawn
  bool shownOnTerminal_ = false;  // the terminal holds `shown_`
  bool tooSmall_ = false;
  int tooSmallRows_ = 0;  // rows the "too small" message takes
  int hiddenRows_ = 0;    // 1 on 24 rows
};

}  // namespace duemark
