#include "editing/cursor_read_back.h"

#include <string>
#include <utility>

#include "console/number_format.h"
#include "dates/date_parser.h"
#include "editing/edit_keys.h"
#include "editing/shown_bill.h"

namespace duemark {

using edit::writeAt;

namespace {

// The hint at the end of the first-key prompt's "PRESS '" (cursor_mode.cpp):
// what the key under the cursor does.
constexpr int kHintColumn = 44;

}  // namespace

int cursorScreenColumn(const CursorState& cursor) {
  return roundToInteger(cursor.cursorHalfColumn);
}

void readUnderCursor(EditSession& s) {
  CursorState& cur = s.cursor;
  const int column = cursorScreenColumn(cur);
  cur.cursorChar = s.console.charAt(cur.cursorRow, column);
  cur.cursorColor = attributeForeground(s.console.attributeAt(cur.cursorRow, column));

  if (canTakeNewBill(cur)) {
    writeAt(s, kPromptRow, kHintColumn, kHintAdd, "A' to add a bill");
  } else if (onBillAmount(cur)) {
    writeAt(s, kPromptRow, kHintColumn, kHintChange, "C' to chg $ amt ");
  } else if (onBill(cur)) {
    writeAt(s, kPromptRow, kHintColumn, kHintDelete, "D' to del a bill");
  }
}

bool readCellDate(EditSession& s) {
  const CursorState& cur = s.cursor;
  s.labelRow = labelRowOf(cur.cursorRow);
  s.labelColumn = labelColumnOf(cur.cursorHalfColumn);
  std::string label;
  for (int i = 0; i < 10; ++i)
    label += static_cast<char>(s.console.charAt(s.labelRow, s.labelColumn + i));
  // The parser never writes here: a label that is no date (a year outside
  // the calendar's too) is only refused.
  const ParsedDate parsed = parseDate(label, false);
  if (!parsed.ok) return false;
  s.workDate = parsed.date;
  return true;
}

void readBillLine(EditSession& s) {
  std::string columns;
  for (int i = 0; i < kLineNameColumns + kLineAmountColumns; ++i)
    columns += static_cast<char>(s.console.charAt(s.cursor.cursorRow, s.labelColumn + i));
  ShownBill shown = readShownBill(columns);
  s.enteredName = std::move(shown.name);
  s.enteredAmount = shown.amount;
}

int findBillUnderCursor(const EditSession& s) {
  return findDrawnBill(s.bills, s.workDate, s.cursor.cursorRow - s.labelRow, s.today,
                       ShownBill{s.enteredName, s.enteredAmount});
}

}  // namespace duemark
