#include "editing/cursor_mode.h"

#include <cstdint>
#include <optional>
#include <string>

#include "calendar/page_layout.h"
#include "editing/cursor_commands.h"
#include "editing/cursor_read_back.h"
#include "editing/edit_keys.h"
#include "editing/page_view.h"
#include "editing/repeat_command.h"

namespace duemark {

using edit::color;
using edit::isExtendedKey;
using edit::isLetterKey;
using edit::writeAt;

namespace {

constexpr std::string_view kFirstKeyPrompt =
    "MOVE CURSOR to due date or bill  OR PRESS 'K' for keyboard   OR 'Q' to quit.";
constexpr int kMarkerCode = 4;
constexpr int kMarkerForeground = 5, kMarkerBackground = 3;
// The marker with the attribute's blink bit, for a terminal that blinks it.
constexpr Cell kBlinkingMarker{kMarkerCode, 128 + 16 * kMarkerBackground + kMarkerForeground};

// Where the cursor pass stands once its key (if any) has been read.
enum class Pass { Idle, Key, Stop };

// One pass of the loop up to the point where its key (or mouse event) is
// acted on. Where the terminal blinks the marker by itself, the marker is on
// view through the wait for the key; otherwise the pass paces its own blink.
Pass blinkPass(EditSession& s, MouseEvent& mouse) {
  TextConsole& c = s.console;
  const bool terminalBlinks = c.terminalBlinks();
  const int row = s.cursor.cursorRow, column = cursorScreenColumn(s.cursor);
  writeAt(s, kModeRow, kModeColumn, kColorPlain, "   CURSOR EDIT MODE   ");
  if (terminalBlinks) c.showBlinking(row, column, kBlinkingMarker);
  s.lastKey = c.pollKey(mouse);  // else the cell's own character is on view meanwhile
  if (c.stopped()) return Pass::Stop;
  const bool idle = s.lastKey.empty() && mouse.action == MouseAction::None;

  c.moveTo(row, column);
  c.setColor(kMarkerForeground, kMarkerBackground);
  c.write(std::string(1, static_cast<char>(kMarkerCode)));
  if (idle && !terminalBlinks) {
    c.holdFrame(kBlinkHalfPeriodMs);  // the marker's half of the blink
    if (c.stopped()) return Pass::Stop;
  }
  writeAt(s, kModeRow, kModeColumn + 3, kColorPlain, "CURSOR EDIT MODE");
  c.moveTo(row, column);
  color(s, s.cursor.cursorColor);
  c.write(std::string(1, static_cast<char>(s.cursor.cursorChar)));
  return idle ? Pass::Idle : Pass::Key;
}

// A click on a day cell puts the cursor on the nearest position and reads
// it, as the cursor keys would have; false for a click beside the cells.
bool placeCursor(EditSession& s, const MouseEvent& mouse) {
  const std::optional<CursorPlace> place = cursorPlaceAt(mouse.row, mouse.column);
  if (!place) return false;
  s.cursor.cursorRow = place->row;
  s.cursor.cursorHalfColumn = place->halfColumn;
  readUnderCursor(s);
  return true;
}

// The wheel turns the page a week back or forward, or at the first or last
// page it can reach rings the bell as for a refused key. True when the page
// turned.
bool turnPageByWheel(EditSession& s, const MouseEvent& mouse) {
  int weeks = 0;
  if (mouse.action == MouseAction::WheelBack) weeks = -1;
  if (mouse.action == MouseAction::WheelForward) weeks = +1;
  if (weeks == 0) return false;
  if (turnPage(s, weeks)) return true;
  s.console.beep();
  return false;
}

}  // namespace

NextScreen enterCursorMode(EditSession& s) {
  TextConsole& c = s.console;
  writeAt(s, kPromptRow, 1, kColorPrompt, kFirstKeyPrompt);
  writeAt(s, kModeRow, kModeColumn, kColorPlain, "      EDIT MODE       ");
  while (true) {
    MouseEvent mouse;
    std::string key = c.pollKey(mouse);
    if (c.stopped()) return NextScreen::End;
    // Mouse events that point at nothing are passed over without a beep.
    if (mouse.action == MouseAction::Click && placeCursor(s, mouse)) {
      return c.stopped() ? NextScreen::End : NextScreen::CursorLoop;
    }
    if (turnPageByWheel(s, mouse)) return NextScreen::CursorEntry;  // a new page: its prompt
    if (key.empty()) continue;
    if (isLetterKey(key, 'K')) return NextScreen::Keyboard;
    if (isLetterKey(key, 'Q')) return NextScreen::Title;
    if (isExtendedKey(key)) {
      const auto scanCode = static_cast<std::uint8_t>(key[1]);
      if (scanCode == scan::kRight || scanCode == scan::kDown || scanCode == scan::kPgDn) break;
    }
    c.beep();
  }
  s.cursor.cursorRow = kFirstCellRow;
  s.cursor.cursorHalfColumn = kFirstCursorHalfColumn;
  readUnderCursor(s);
  return c.stopped() ? NextScreen::End : NextScreen::CursorLoop;
}

NextScreen cursorKeyLoop(EditSession& s) {
  TextConsole& c = s.console;
  // On entry and after every key the marker shows in its cell at once; only
  // an idle pass waits out the blink's half-period first. Otherwise a move
  // would reach the screen a half-period after its key.
  Pass pass = Pass::Key;
  bool pageTurned = false;
  const bool terminalBlinks = c.terminalBlinks();
  while (true) {
    // A terminal that blinks the marker itself lets the loop sleep until
    // something happens.
    c.setPollSliceMs(terminalBlinks ? kWaitForInput : pass == Pass::Key ? 0 : kBlinkHalfPeriodMs);
    MouseEvent mouse;
    pass = blinkPass(s, mouse);
    if (pass == Pass::Stop) break;
    if (pass == Pass::Idle) continue;
    const std::string& key = s.lastKey;
    if (mouse.action == MouseAction::Click) {
      placeCursor(s, mouse);
    } else if (mouse.action != MouseAction::None) {
      if ((pageTurned = turnPageByWheel(s, mouse))) break;
    } else if (isExtendedKey(key)) {
      moveCursor(s, key[1]);
    } else if (isLetterKey(key, 'A') || isLetterKey(key, 'D') || isLetterKey(key, 'C') ||
               isLetterKey(key, 'R') || isLetterKey(key, 'Q')) {
      break;
    } else {
      c.beep();
    }
  }
  c.setPollSliceMs(kWaitForInput);
  c.hideBlinking();
  if (pass == Pass::Stop || c.stopped()) return NextScreen::End;
  if (pageTurned) return NextScreen::CursorEntry;  // a new page: its first-key prompt

  // The commands ask through fields that wait at the ordinary pace.
  const std::string key = s.lastKey;
  if (isLetterKey(key, 'A')) return cursorAddBill(s);
  if (isLetterKey(key, 'D')) return cursorMarkPaid(s);
  if (isLetterKey(key, 'C')) return cursorChangeAmount(s);
  if (isLetterKey(key, 'R')) return cursorRepeatBill(s);
  return NextScreen::Title;
}

void moveCursor(EditSession& s, char scanCharacter) {
  CursorState& cur = s.cursor;
  const bool canUp = cur.cursorRow > kFirstCellRow, canDown = cur.cursorRow < kLastCellRow;
  const bool canLeft = cur.cursorHalfColumn > kFirstCursorHalfColumn,
             canRight = cur.cursorHalfColumn < kLastCursorHalfColumn;
  int rowStep = 0;
  float columnStep = 0;
  auto step = [&](bool allowed, int rows, float columns) {
    if (allowed) {
      rowStep = rows;
      columnStep = columns;
    }
  };
  switch (static_cast<std::uint8_t>(scanCharacter)) {
    case scan::kUp:
      step(canUp, -1, 0);
      break;
    case scan::kDown:
      step(canDown, +1, 0);
      break;
    case scan::kLeft:
      step(canLeft, 0, -kCursorHalfColumnStep);
      break;
    case scan::kRight:
      step(canRight, 0, +kCursorHalfColumnStep);
      break;
    case scan::kHome:
      step(canUp && canLeft, -1, -kCursorHalfColumnStep);
      break;
    case scan::kPgUp:
      step(canUp && canRight, -1, +kCursorHalfColumnStep);
      break;
    case scan::kPgDn:
      step(canDown && canRight, +1, +kCursorHalfColumnStep);
      break;
    case scan::kEnd:
      step(canDown && canLeft, +1, -kCursorHalfColumnStep);
      break;
    default:
      break;
  }
  // A separator row is never a cursor row: jump over it into the next week.
  if (rowStep != 0 && isSeparatorRow(cur.cursorRow + rowStep)) rowStep *= 2;
  if (rowStep == 0 && columnStep == 0) {
    s.console.beep();
    return;
  }
  cur.cursorRow += rowStep;
  cur.cursorHalfColumn += columnStep;
  readUnderCursor(s);
}

}  // namespace duemark
