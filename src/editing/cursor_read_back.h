#pragma once
// What lies under cursor mode's marker, read back from the screen: the
// character and colour there, the day cell's date from its label and the
// bill line the cursor stands on.

#include "calendar/page_layout.h"
#include "editing/edit_session.h"

namespace duemark {

// The screen column the cursor stands on.
int cursorScreenColumn(const CursorState& cursor);

// What lies under the cursor, from the row and the colour read there.
inline bool onLabelRow(const CursorState& cur) { return isLabelRow(cur.cursorRow); }
inline bool onBill(const CursorState& cur) { return isBillColor(cur.cursorColor); }  // unpaid
inline bool onBillAmount(const CursorState& cur) {
  return onBill(cur) && isAmountHalf(cur.cursorHalfColumn);
}
// Blank space, a paid line or any label takes a new bill; an unpaid line does not.
inline bool canTakeNewBill(const CursorState& cur) {
  return isBlankOrPaid(cur.cursorColor) || onLabelRow(cur);
}

// The character and colour under the cursor into s.cursor, and on row 24
// the hint of what the spot allows.
void readUnderCursor(EditSession& s);
// Sets labelRow, labelColumn and workDate from the cell's label; false when
// the label does not read back as a date in 1980-2079.
bool readCellDate(EditSession& s);
// The name code and amount of the bill line under the cursor, as shown,
// into enteredName and enteredAmount (after readCellDate).
void readBillLine(EditSession& s);
// The table row of the bill that the cell draws on the line under the
// cursor, once readCellDate and readBillLine have read it; -1 when none is.
int findBillUnderCursor(const EditSession& s);

}  // namespace duemark
