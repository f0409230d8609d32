#pragma once
// Cursor mode: a blinking marker over the day cells, moved by the cursor
// keys, and what lies under it read back from the screen.

#include "calendar/page_layout.h"
#include "editing/edit_session.h"

namespace duemark {

inline constexpr int kBlinkHalfPeriodMs = 150;

// What lies under the cursor, from the row and the colour read there.
inline bool onLabelRow(const CursorState& cur) { return isLabelRow(cur.cursorRow); }
inline bool onBill(const CursorState& cur) { return isBillColor(cur.cursorColor); }  // unpaid
inline bool onBillAmount(const CursorState& cur) {
  return onBill(cur) && isAmountHalf(cur.cursorColumn);
}
// Blank space, a paid line or any label takes a new bill; an unpaid line does not.
inline bool canTakeNewBill(const CursorState& cur) {
  return isBlankOrPaid(cur.cursorColor) || onLabelRow(cur);
}

// The first-key prompt; returns Keyboard, Title, CursorLoop (cursor placed on
// the top-left label and read) or End when the console stops.
NextScreen enterCursorMode(EditSession& s);
// Passes of the loop until a command, "Q" or a stop; returns what comes next.
NextScreen cursorKeyLoop(EditSession& s);
void moveCursor(EditSession& s, char scanCharacter);
void readUnderCursor(EditSession& s);
// Sets labelRow, labelColumn and workDate from the cell's label; false when
// the label does not read back as a date in 1980-2079.
bool readCellDate(EditSession& s);
void readBillLine(EditSession& s);
// The table row of the bill that the cell draws on the line under the
// cursor, once readCellDate and readBillLine have read it; -1 when none is.
int findBillUnderCursor(const EditSession& s);

}  // namespace duemark
