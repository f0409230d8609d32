#pragma once
// A run of cells in one pen on one row, sent to the terminal by the program
// itself rather than by curses' update. Curses turns attributes on with the
// whole `sgr` string and ends every update by putting the colours and the
// attributes back one at a time (`op`, then `sgr0`): for the prompt's hint,
// rewritten as the marker moves onto a bill, that came to a third of the
// bytes. Here the pen goes on with the attributes' and colours' own strings
// and off with `sgr0` alone, where that is an SGR 0, which cancels the
// colours as well. The run and the cursor's motion after it leave in one
// write on curses' descriptor (the update then finds nothing to send), and
// curses is told what the terminal then shows (its picture, curscr) and
// where the cursor stands, so its later updates build on what is really
// there.

#include <cstdio>
#include <string>

namespace duemark {

class DirectCells {
 public:
  // Once curses' colours are started: `colors` as in use (0: none) and
  // whether pair 0 is the terminal's own default colours.
  void start(std::FILE* output, int colors, bool defaultColors);
  // Sends stdscr's cells of window row `row`, columns `first` to `last`,
  // marks them in curses' picture as shown, and leaves the cursor at
  // (cursorRow, cursorColumn). False, with nothing sent or changed, where the
  // terminal does not allow it or the cells are not plain ASCII letters in
  // one pen: curses then draws them.
  bool send(int row, int first, int last, int cursorRow, int cursorColumn);

 private:
  std::FILE* output_ = nullptr;  // curses' stream
  bool usable_ = false;
  bool colors_ = false;
  std::string address_;  // cup
  std::string off_;      // sgr0
  std::string blink_, bold_, reverse_, foreground_, background_;
  int colorless_ = 0;  // ncv: the attributes that do not combine with colours
};

}  // namespace duemark
