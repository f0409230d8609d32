/*
 * Keeps the screen as a grid of cells in memory and turns raw input from the port into key
 * strings. Writing changes the grid and cursor and marks the grid dirty; `present` hands it to the
 * port, and `pump` calls that just before it waits. `pump` also fills the key queue and the break
 * flag, which the key readers then empty. `beep` is where a pending break ends the run; once
 * stopped, writes and key reads return at once.
 */
#include "console/text_console.h"

#include <algorithm>
#include <cmath>

namespace duemark {

namespace {
constexpr double kToneSeconds = 4.0 / 18.2;  // four ticks of the 18.2 Hz clock
}

TextConsole::TextConsole(ConsolePort& port, Clock& clock) : port_(port), clock_(clock) {}

EndReason TextConsole::endReason() const {
  if (endReason_ != EndReason::None) return endReason_;
  return port_.stopRequested() ? EndReason::Signal : EndReason::None;
}

void TextConsole::clearScreen() {
  if (stopped()) return;
  cells_.fill(Cell{32, attribute_});
  row_ = column_ = 1;
  dirty_ = true;
}

void TextConsole::moveTo(int row, int column) {
  row_ = std::clamp(row, 1, kScreenRows);
  column_ = std::clamp(column, 1, kScreenColumns);
}

void TextConsole::setColor(int foreground) { setColor(foreground, background_); }

void TextConsole::setColor(int foreground, int background) {
  foreground_ = std::clamp(foreground, 0, 31);
  background_ = std::clamp(background, 0, 15);
  // Blink is bit 7, background bits 4-6, foreground the low four: colours 20 on 1 give 128 + 16 +
  // 4 = 148. Backgrounds 8-15 fold onto 0-7.
  attribute_ = static_cast<std::uint8_t>((foreground_ >= 16 ? 128 : 0) + 16 * (background_ % 8) +
                                         foreground_ % 16);
}

void TextConsole::write(std::string_view text) {
  if (stopped()) return;
  for (char ch : text) {
    cell(row_, column_) = Cell{static_cast<std::uint8_t>(ch), attribute_};
    // The line ends as soon as column 80 is filled, so the column stays within 1-80 and `cell` is
    // never indexed past a row.
    if (++column_ == kScreenColumns + 1) lineEnd();
  }
  dirty_ = true;
}

void TextConsole::blankRow(int row) {
  moveTo(row, 1);
  write(std::string(roomFrom(1), ' '));
  moveTo(row, 1);
}

void TextConsole::writeFitted(std::string_view text) { write(text.substr(0, roomFrom(column_))); }

void TextConsole::writeLine(std::string_view text) {
  write(text);
  lineEnd();
}

void TextConsole::lineEnd() {
  if (stopped()) return;
  column_ = 1;
  if (row_ <= 23) {
    ++row_;
    return;
  }
  // From row 24 or 25 the text scrolls and the cursor lands on row 24; row 25 is reached only
  // through `moveTo`.
  scrollUp();
  row_ = 24;
}

void TextConsole::scrollUp() {
  auto rowStart = [this](int row) { return cells_.begin() + (row - 1) * kScreenColumns; };
  // Rows 2-24 move up one; the end iterator is the start of row 25, which stays put. A forward
  // copy is right for this overlap, since the target lies before the source.
  std::copy(rowStart(2), rowStart(25), rowStart(1));
  std::fill(rowStart(24), rowStart(25), Cell{32, attribute_});
  dirty_ = true;
}

// Blanks overwrite the cells passed over. From column 30, `tabTo(10)` ends the line and writes 9
// blanks.
void TextConsole::tabTo(int column) {
  if (column_ > column) {
    lineEnd();
  }
  write(std::string(static_cast<std::size_t>(std::max(0, column - column_)), ' '));
}

std::uint8_t TextConsole::charAt(int row, int column) const {
  return cell(std::clamp(row, 1, kScreenRows), std::clamp(column, 1, kScreenColumns)).code;
}

std::uint8_t TextConsole::attributeAt(int row, int column) const {
  return cell(std::clamp(row, 1, kScreenRows), std::clamp(column, 1, kScreenColumns)).attribute;
}

void TextConsole::showBlinking(int row, int column, Cell cell) {
  BlinkingCell blinking;
  if (row > 0) {
    row = std::clamp(row, 1, kScreenRows);
    column = std::clamp(column, 1, kScreenColumns);
    blinking = {(row - 1) * kScreenColumns + (column - 1), cell};
  }
  // An unchanged blinking cell costs neither a port call nor a redraw.
  if (blinking == blinking_) return;
  blinking_ = blinking;
  port_.setBlinkingCell(blinking_);
  dirty_ = true;
}

void TextConsole::present() {
  if (!dirty_) return;
  port_.present(cells_);
  dirty_ = false;
}

void TextConsole::pump(int timeoutMs) {
  // The terminal is brought up to date only when the program is about to
  // wait; while keys are queued their changes go out together.
  int wait = queue_.empty() && !breakFlag_ ? timeoutMs : 0;
  if (wait != 0) present();
  // A wake that brings no key (a resize, a click beside the screen) goes
  // back to waiting for the rest of the time: a blink phase ends on time,
  // not early.
  const double until = wait > 0 ? clock_.seconds() + wait / 1000.0 : 0.0;
  while (true) {
    if (port_.readInput(wait, queue_)) {
      breakFlag_ = true;
      toneEnd_ = -1.0;  // the break key silences a sounding tone
    }
    if (wait == 0 || breakFlag_ || !queue_.empty() || stopped()) return;
    if (wait == kWaitForInput) continue;
    // The wait left is recomputed from the clock: woken after 30 of 100 ms, it waits 70 more.
    wait = static_cast<int>(std::lround((until - clock_.seconds()) * 1000.0));
    if (wait <= 0) return;  // under half a millisecond left
  }
}

void TextConsole::holdFrame(int ms) {
  if (stopped()) return;
  pump(ms);
}

void TextConsole::dropMouseEvents() {
  while (!queue_.empty() && queue_.front().isMouse()) queue_.pop_front();
}

std::string TextConsole::pollKey() { return takeKey(nullptr); }

std::string TextConsole::pollKey(MouseEvent& mouse) { return takeKey(&mouse); }

std::string TextConsole::takeKey(MouseEvent* mouse) {
  if (mouse != nullptr) *mouse = MouseEvent{};
  if (stopped()) return {};
  // Passed-over mouse events go first, so that they never cut a wait short.
  if (mouse == nullptr) dropMouseEvents();
  if (!breakFlag_) pump(pollSliceMs_);
  // A break goes ahead of queued keys, which stay for later calls.
  if (breakFlag_) {
    breakFlag_ = false;
    return std::string(1, kBreakCode);
  }
  if (mouse == nullptr) dropMouseEvents();
  if (queue_.empty()) return {};
  Keystroke key = queue_.front();
  queue_.pop_front();
  if (key.isMouse()) {
    *mouse = key.mouse;
    return {};
  }
  if (key.code != 0) return std::string(1, static_cast<char>(key.code));
  // Built from a character list because the leading NUL would end a C string; callers know an
  // extended key by its length of 2.
  return std::string{'\0', static_cast<char>(key.scan)};
}

std::string TextConsole::waitKey() {
  while (!stopped()) {
    dropMouseEvents();
    if (!breakFlag_ && queue_.empty()) pump(pollSliceMs_);
    if (breakFlag_) {
      breakFlag_ = false;
      return std::string(1, kBreakCode);
    }
    dropMouseEvents();
    if (!queue_.empty()) {
      Keystroke key = queue_.front();
      queue_.pop_front();
      return std::string(1, static_cast<char>(key.code));  // an extended key gives NUL alone
    }
  }
  return {};
}

bool TextConsole::breakPending() {
  if (!breakFlag_) pump(0);
  // The flag is left set, so the next key read or `beep` still acts on the break.
  return breakFlag_;
}

void TextConsole::beep() {
  if (stopped()) return;
  double now = clock_.seconds();
  // Lets the previous tone finish, so beeps in quick succession stay separate.
  if (now < toneEnd_) clock_.sleepSeconds(toneEnd_ - now);
  pump(0);  // a break pressed while the program was busy is seen here
  if (breakFlag_) {
    breakFlag_ = false;
    lineEnd();
    write("*Break*");
    lineEnd();
    present();
    // Set last, because `write` and `lineEnd` do nothing once the run is stopped.
    endReason_ = EndReason::Break;
    return;
  }
  port_.ringBell();
  toneEnd_ = clock_.seconds() + kToneSeconds;
}

}  // namespace duemark
