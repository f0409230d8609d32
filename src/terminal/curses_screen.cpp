#include "terminal/curses_screen.h"

#include <curses.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "terminal/terminal_mapping.h"
#include "terminal/terminal_size.h"
#include "terminal/terminfo.h"
#include "terminal/too_small_message.h"

namespace duemark {

// Rows are compared as bytes.
static_assert(sizeof(Cell) == 2);

void CursesScreen::start(bool utf8, std::FILE* output) {
  utf8_ = utf8;
  output_ = output;
  // Until it has once left and resumed the screen, curses flushes its
  // output at every cursor motion (it cannot tell a full-screen program from
  // one that moves the cursor through terminfo alone), so an update went out
  // in a write a motion. One round through endwin makes each update one
  // write: before anything is drawn, and before the colours start (their
  // resume would reset the terminal's palette).
  endwin();
  refresh();
  bool defaultColors = false;
  if (has_colors() && !colorsRefused(std::getenv("NO_COLOR"))) {
    start_color();
    // With the terminal's default colours known to curses, endwin leaves
    // the bottom row alone instead of clearing it in them.
    defaultColors = use_default_colors() == OK;
    colors_ = COLORS;
    pairLimit_ = COLOR_PAIRS;
  }
  direct_.start(output_, colors_, defaultColors);
  blinks_ = (termattrs() & A_BLINK) != 0;
  normalCursor_ = !capability("cnorm").empty();
  veryVisible_ = !capability("cvvis").empty();
  ownCursor_ = normalCursor_ || veryVisible_;
  if (ownCursor_) look_ = markerCursorLook();
  for (int code = 0; code < 256; ++code) {
    const auto byte = static_cast<std::uint8_t>(code);
    glyphs_[byte] = glyphFor(byte, utf8_);
  }
}

short CursesScreen::pairFor(int foreground, int background) {
  if (colors_ == 0) return 0;
  short& pair = pairs_[static_cast<std::size_t>(foreground * 8 + background)];
  if (pair == 0 && nextPair_ < pairLimit_ && nextPair_ <= 32767) {
    // Allocated on first use: an 8-colour terminal has only 64 pairs.
    if (init_pair(static_cast<short>(nextPair_), static_cast<short>(foreground),
                  static_cast<short>(background)) == OK) {
      pair = static_cast<short>(nextPair_++);
    }
  }
  return pair;
}

void CursesScreen::drawCell(std::size_t index, Cell cell) {
  const int row = static_cast<int>(index) / kScreenColumns - hiddenRows_;
  const int column = static_cast<int>(index) % kScreenColumns;
  if (row < 0) return;
  const CellStyle style = styleOf(cell.attribute, colors_);
  attr_t attributes = A_NORMAL;
  if (style.bold) attributes |= A_BOLD;
  if (style.blink) attributes |= A_BLINK;
  if (style.reverse) attributes |= A_REVERSE;
  const short pair = pairFor(style.foreground, style.background);

  cchar_t shape{};
  wchar_t text[CCHARW_MAX + 1] = {};
  const char letter = utf8_ ? 0 : lineDrawingLetter(cell.code);
  if (letter != 0) {
    attr_t acsAttributes = 0;
    short acsPair = 0;
    getcchar(NCURSES_WACS(letter), text, &acsAttributes, &acsPair, nullptr);
    attributes |= acsAttributes;
  } else {
    text[0] = glyphs_[cell.code];
  }
  setcchar(&shape, text, attributes, pair, nullptr);
  // The bottom-right cell reports ERR because the cursor cannot advance
  // past it, but it is drawn all the same.
  mvwadd_wch(stdscr, row, column, &shape);
}

void CursesScreen::drawAll() {
  for (std::size_t i = 0; i < shown_.size(); ++i) drawCell(i, shown_[i]);
  shownOnTerminal_ = true;
}

void CursesScreen::present(const ScreenCells& model) {
  ScreenCells cells = model;
  if (!ownCursor_ && blinking_.index >= 0 &&
      static_cast<std::size_t>(blinking_.index) < cells.size()) {
    cells[static_cast<std::size_t>(blinking_.index)] = blinking_.cell;
  }
  if (tooSmall_) {
    shown_ = cells;  // shown in full once the window is large enough
    return;
  }
  if (!shownOnTerminal_) {
    shown_ = cells;
    drawAll();
  } else {
    // Row by row: a key in cursor mode changes a cell or two of the 2000,
    // and nothing at all goes to curses (or the terminal) when no cell
    // changed and the cursor stays.
    int changedRows = 0;
    std::size_t first = cells.size(), last = 0;  // the first and the last changed cell
    for (std::size_t start = 0; start < cells.size(); start += kScreenColumns) {
      if (std::memcmp(&cells[start], &shown_[start], kScreenColumns * sizeof(Cell)) == 0) continue;
      ++changedRows;
      for (std::size_t i = start; i < start + kScreenColumns; ++i) {
        if (!(cells[i] == shown_[i])) {
          first = std::min(first, i);
          last = i;
          shown_[i] = cells[i];
          drawCell(i, cells[i]);
        }
      }
    }
    if (changedRows == 0 && cursorTarget() == cursorAt_) return;
    if (changedRows == 1) sendDirectly(first, last);
  }
  update();
}

void CursesScreen::sendDirectly(std::size_t first, std::size_t last) {
  const int target = cursorTarget();
  // Only while the cursor shows before and after: the update then changes
  // nothing of its visibility, and the run ends with the cursor in place.
  if (target < 0 || cursorAt_ < 0) return;
  const int row = static_cast<int>(first) / kScreenColumns - hiddenRows_;
  direct_.send(row, static_cast<int>(first) % kScreenColumns,
               static_cast<int>(last) % kScreenColumns, target / kScreenColumns,
               target % kScreenColumns);
}

int CursesScreen::cursorTarget() const {
  const int cellCount = kScreenRows * kScreenColumns;
  if (!ownCursor_ || tooSmall_ || blinking_.index < 0 || blinking_.index >= cellCount) return -1;
  const int row = blinking_.index / kScreenColumns - hiddenRows_;
  return row < 0 ? -1 : row * kScreenColumns + blinking_.index % kScreenColumns;
}

void CursesScreen::update() {
  const int target = cursorTarget();
  // Hidden before the update and shown after it, the cursor is never seen
  // on its way.
  if (target < 0 && cursorAt_ >= 0) curs_set(0);
  if (target >= 0) {
    leaveok(stdscr, FALSE);
    wmove(stdscr, target / kScreenColumns, target % kScreenColumns);
  } else {
    leaveok(stdscr, TRUE);
  }
  refresh();
  if (target >= 0 && cursorAt_ < 0) {
    // A very visible cursor blinks on the Linux console, screen and tmux;
    // where the shape's sequence blinks it, the normal one.
    if (normalCursor_) curs_set(1);
    if (veryVisible_ && (!look_.shaped || !normalCursor_)) curs_set(2);
    if (!lookSent_ && !look_.set.empty()) {
      sendSequence(output_, look_.set);  // after curses' own output, which curs_set flushed
      lookSent_ = true;
    }
  }
  cursorAt_ = target;
}

void CursesScreen::checkSize() {
  int rows = 0, columns = 0;
  getmaxyx(stdscr, rows, columns);
  const WindowView view = viewFor(rows, columns);
  if (!view.fits) {
    tooSmall_ = true;
    showTooSmall();
    return;
  }
  // Large enough (again): bring back the whole last screen.
  tooSmall_ = false;
  hiddenRows_ = view.hiddenRows;
  clearok(curscr, TRUE);
  erase();
  drawAll();
  update();
}

void CursesScreen::showTooSmall() {
  int rows = 0, columns = 0;
  getmaxyx(stdscr, rows, columns);
  attrset(A_NORMAL);
  erase();
  tooSmallRows_ = 0;
  for (const std::string& line : tooSmallMessage(columns, rows)) {
    mvaddstr(tooSmallRows_++, 0, line.c_str());
  }
  shownOnTerminal_ = false;
  update();  // without the cursor
}

int CursesScreen::rowAfterExit(bool redraw) {
  if (tooSmall_) return tooSmallRows_;
  const WindowView last = viewAtExit({true, hiddenRows_}, shown_);
  if (redraw && last.hiddenRows != hiddenRows_) {
    hiddenRows_ = last.hiddenRows;
    erase();
    drawAll();
    refresh();
  }
  return std::max(0, rowsInUse(shown_) - hiddenRows_);
}

}  // namespace duemark
