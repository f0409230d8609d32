#include "terminal/direct_cells.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "system/safe_files.h"
#include "terminal/terminfo.h"

// Last: <term.h> makes capability names macros (see terminfo.cpp).
// clang-format off
#include <curses.h>
#include <term.h>
// clang-format on

namespace duemark {

namespace {

// Whether `sequence` is one SGR ("\E[" ... "m"), so an SGR 0 cancels it.
bool isSelectGraphicRendition(const char* sequence) {
  if (sequence == nullptr) return false;
  const std::string_view text(sequence);
  return text.size() > 3 && text.starts_with("\033[") && text.ends_with("m") &&
         text.find_first_not_of("0123456789;", 2) == text.size() - 1;
}

// The terminal's colour number `color` through `capability`, where it is an
// SGR; "" otherwise.
std::string colorSequence(const std::string& capability, int color) {
  if (capability.empty()) return {};
  const char* sequence = tiparm(capability.c_str(), color);
  return isSelectGraphicRendition(sequence) ? sequence : std::string();
}

// Curses' own cursor motion, which also tells curses where the cursor then
// stands; mvcur sends it with putchar, so standard output is the capture
// for that while (the C library lets a program set it). Where a curses
// sends it elsewhere, the motion still goes out with the next update.
class CapturedMotion {
 public:
  CapturedMotion() : capture_(open_memstream(&bytes_, &size_)) {}
  ~CapturedMotion() {
    if (capture_ != nullptr) std::fclose(capture_);
    std::free(bytes_);
  }
  CapturedMotion(const CapturedMotion&) = delete;
  CapturedMotion& operator=(const CapturedMotion&) = delete;
  bool ready() const { return capture_ != nullptr; }
  std::string of(int fromRow, int fromColumn, int row, int column) {
    std::FILE* const standardOutput = stdout;
    stdout = capture_;
    mvcur(fromRow, fromColumn, row, column);
    stdout = standardOutput;
    std::fflush(capture_);
    return std::string(bytes_, size_);
  }

 private:
  char* bytes_ = nullptr;
  std::size_t size_ = 0;
  std::FILE* capture_;
};

}  // namespace

void DirectCells::start(std::FILE* output, int colors, bool defaultColors) {
  output_ = output;
  address_ = capability("cup");
  off_ = capability("sgr0");
  blink_ = capability("blink");
  bold_ = capability("bold");
  reverse_ = capability("rev");
  colors_ = colors > 0;
  colorless_ = std::max(0, tigetnum("ncv"));
  const bool cancelsColors =
      off_.find("\033[m") != std::string::npos || off_.find("\033[0m") != std::string::npos;
  // A magic cookie terminal keeps attributes in cells of their own: curses
  // alone knows where.
  usable_ = !off_.empty() && !address_.empty() && tigetnum("xmc") <= 0;
  if (colors_) {
    // Colours the SGR 0 cancels, on a terminal whose pair 0 is its own
    // default: the terminal then stands in the pen curses thinks it does
    // after each update.
    usable_ = usable_ && cancelsColors && defaultColors &&
              !colorSequence(capability("setaf"), 1).empty() &&
              !colorSequence(capability("setab"), 1).empty();
    foreground_ = capability("setaf");
    background_ = capability("setab");
  }
}

bool DirectCells::send(int row, int first, int last, int cursorRow, int cursorColumn) {
  // A run that reaches the last column leaves the cursor waiting to wrap.
  if (!usable_ || first > last || first < 0 || last >= COLS - 1 || row < 0 || row >= LINES)
    return false;
  std::string text;
  attr_t attributes = A_NORMAL;
  short pair = 0;
  for (int column = first; column <= last; ++column) {
    cchar_t cell{};
    wchar_t letters[CCHARW_MAX + 1] = {};
    attr_t cellAttributes = A_NORMAL;
    short cellPair = 0;
    if (mvwin_wch(stdscr, row, column, &cell) == ERR ||
        getcchar(&cell, letters, &cellAttributes, &cellPair, nullptr) == ERR) {
      return false;
    }
    cellAttributes &= ~A_COLOR;
    if (letters[0] < 0x20 || letters[0] > 0x7e || letters[1] != 0) return false;
    if (column == first) {
      attributes = cellAttributes;
      pair = cellPair;
    } else if (cellAttributes != attributes || cellPair != pair) {
      return false;
    }
    text += static_cast<char>(letters[0]);
  }

  std::string pen;
  struct Attribute {
    attr_t bit;
    const std::string& sequence;
    int colorlessBit;  // as ncv counts it
  };
  const Attribute known[] = {{A_BLINK, blink_, 8}, {A_BOLD, bold_, 32}, {A_REVERSE, reverse_, 4}};
  attr_t left = attributes;
  for (const Attribute& attribute : known) {
    if ((attributes & attribute.bit) == 0) continue;
    if (attribute.sequence.empty() || (pair != 0 && (colorless_ & attribute.colorlessBit) != 0))
      return false;
    pen += attribute.sequence;
    left &= ~attribute.bit;
  }
  if (left != 0) return false;  // an attribute only curses knows how to show
  if (pair != 0) {
    short foreground = 0, background = 0;
    if (!colors_ || pair_content(pair, &foreground, &background) == ERR || foreground < 0 ||
        background < 0) {
      return false;
    }
    const std::string foregroundColor = colorSequence(foreground_, foreground);
    const std::string backgroundColor = colorSequence(background_, background);
    if (foregroundColor.empty() || backgroundColor.empty()) return false;
    pen += foregroundColor + backgroundColor;
  }

  // The motion to the run is by address: whatever curses thought.
  const char* toRun = tiparm(address_.c_str(), row, first);
  if (toRun == nullptr) return false;
  CapturedMotion motion;
  if (!motion.ready()) return false;
  std::string bytes = tputsBytes(toRun) + tputsBytes(pen) + text + tputsBytes(off_);
  // What the terminal now shows, before curses' motion, which may write
  // cells of its picture again to get along the row.
  copywin(stdscr, curscr, row, first, row, first, row, last, FALSE);
  // A motion to where the cursor already stands sends nothing and tells
  // curses nothing: by address then.
  const int after = last + 1;
  const bool there = cursorRow == row && cursorColumn == after;
  bytes += motion.of(there ? -1 : row, there ? -1 : after, cursorRow, cursorColumn);
  // Curses stands in its normal pen again, where it thinks it does. One
  // write on curses' descriptor, as its own updates are (a stop makes it
  // /dev/null); a terminal that is gone takes nothing, as from curses.
  std::fflush(output_);
  (void)writeFully(fileno(output_), bytes, ::write);
  return true;
}

}  // namespace duemark
