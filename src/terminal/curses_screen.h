#pragma once
// The drawing half of the real terminal: the screen model as curses cells
// (code page 437 glyphs, PC colours), the part a 24-row window shows, and
// the "too small" message in place of the screen, and a blinking cell over
// the model where the terminal blinks by itself. Only the cells that changed
// since the last screen are handed to curses.

#include <array>

#include "ports/console_port.h"

namespace duemark {

class CursesScreen {
 public:
  // Once curses has started: what the terminal can show.
  void start(bool utf8);
  // Shows `cells` (kept for later while the window is too small).
  void present(const ScreenCells& cells);
  // Whether the terminal has a blink attribute; then `blinking` is shown
  // over the model from the next present on.
  bool blinks() const { return blinks_; }
  void setBlinking(const BlinkingCell& blinking) { blinking_ = blinking; }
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

  bool utf8_ = false;
  int colors_ = 0;     // 0: no colour
  int pairLimit_ = 0;  // COLOR_PAIRS
  int nextPair_ = 1;
  std::array<short, 16 * 8> pairs_{};  // by foreground * 8 + background; 0 = none yet
  std::array<wchar_t, 256> glyphs_{};
  bool blinks_ = false;
  BlinkingCell blinking_;
  ScreenCells shown_{};  // the model with the blinking cell over it
  bool shownOnTerminal_ = false;  // the terminal holds `shown_`
  bool tooSmall_ = false;
  int tooSmallRows_ = 0;  // rows the "too small" message takes
  int hiddenRows_ = 0;    // 1 on 24 rows
};

}  // namespace duemark
