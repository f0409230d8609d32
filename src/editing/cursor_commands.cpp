/*
 * Runs the cursor's add, mark-paid and change-amount commands. Each tests the spot under the
 * cursor, reads the cell's date, asks its questions and changes the table only after the
 * confirmation. What was read and typed travels in the EditSession, and a bill's row is searched
 * for only once its date and line have been read.
 */
#include "editing/cursor_commands.h"

#include "editing/bill_changes.h"
#include "editing/cursor_read_back.h"
#include "editing/edit_keys.h"
#include "editing/prompt_fields.h"
#include "editing/shown_bill.h"
#include "ledger/totals.h"

namespace duemark {

using edit::afterAbandon;
using edit::writeAt;

namespace {

constexpr std::string_view kCommandPrompt =
    "MOVE CURSOR to due date or bill  OR PRESS ' '                OR 'Q' to quit.";

}  // namespace

NextScreen cursorAddBill(EditSession& s) {
  writeAt(s, kModeRow, kModeColumn + 4, kColorPlain, " CURSOR ADD MODE");
  if (!canTakeNewBill(s.cursor)) return refuseCursorCommand(s);
  if (!readCellDate(s)) return refuseCursorCommand(s);
  if (enterNameCode(s) == FieldResult::Abandon) return afterAbandon(s);
  if (enterAmount(s) == FieldResult::Abandon) return afterAbandon(s);
  if (confirmBill(s) == FieldResult::Abandon) return afterAbandon(s);
  // Only "N" declines here, whereas the amount change needs a "Y". An amount of 0 or less adds
  // nothing, yet the command finishes normally.
  if (s.lastKey != "N" && s.enteredAmount > 0) {
    addEnteredBill(s);
  }
  return finishCursorCommand(s);
}

NextScreen cursorMarkPaid(EditSession& s) {
  writeAt(s, kModeRow, kModeColumn, kColorPlain, "  CURSOR DELETE MODE  ");
  if (!onBill(s.cursor)) return refuseCursorCommand(s);
  if (!readCellDate(s)) return refuseCursorCommand(s);
  readBillLine(s);
  // The question names the bill drawn on this line; where none is (today's
  // label passes the colour test too) it shows what was read, and the answer
  // then only beeps.
  s.foundIndex = findBillUnderCursor(s);
  if (s.foundIndex >= 0) nameFoundBill(s);
  if (confirmBill(s) == FieldResult::Abandon) return afterAbandon(s);
  if (s.lastKey != "N") {
    if (s.foundIndex < 0) {
      s.console.beep();
    } else {
      markFoundBillPaid(s);
    }
  }
  return finishCursorCommand(s);
}

NextScreen cursorChangeAmount(EditSession& s) {
  writeAt(s, kModeRow, kModeColumn, kColorPlain, "CURSOR CHANGE AMT MODE");
  if (!onBillAmount(s.cursor)) return refuseCursorCommand(s);
  if (!readCellDate(s)) return refuseCursorCommand(s);
  readBillLine(s);
  s.foundIndex = findBillUnderCursor(s);
  // Without a row the command ends before asking anything, because the two calls below that use
  // foundIndex index the table with it.
  if (s.foundIndex < 0) {
    s.console.beep();
    return finishCursorCommand(s);
  }
  nameFoundBill(s);
  clearPromptLine(s);
  if (enterNewAmount(s, 1) == FieldResult::Abandon) return afterAbandon(s);
  if (confirmBill(s) == FieldResult::Abandon) return afterAbandon(s);
  if (s.lastKey == "Y") {
    changeFoundBillAmount(s);
  }
  return finishCursorCommand(s);
}

// Redraws nothing, unlike finishCursorCommand: the commands refuse before they change the table.
NextScreen refuseCursorCommand(EditSession& s) {
  s.console.beep();
  return s.console.stopped() ? NextScreen::End : NextScreen::CursorLoop;
}

NextScreen finishCursorCommand(EditSession& s) {
  showTotals(s.console, s.bills, s.today);
  writeAt(s, kPromptRow, 1, kHintCommand, kCommandPrompt);
  // The command may have redrawn this cell, and the key loop writes the stored character and
  // colour back over its marker.
  readUnderCursor(s);
  return s.console.stopped() ? NextScreen::End : NextScreen::CursorLoop;
}

}  // namespace duemark
