#include "editing/keyboard_mode.h"

#include "calendar/calendar_page.h"
#include "calendar/date_label.h"
#include "console/number_format.h"
#include "dates/date_rules.h"
#include "editing/bill_changes.h"
#include "editing/date_entry_field.h"
#include "editing/edit_keys.h"
#include "editing/prompt_fields.h"
#include "editing/repeat_command.h"
#include "editing/shown_bill.h"
#include "ledger/totals.h"

namespace duemark {

using edit::afterAbandon;
using edit::color;
using edit::isLetterKey;
using edit::writeAt;

namespace {

// On the prompt row: the due date behind the amount, and the new amount
// behind the confirmation.
constexpr int kDueDateColumn = 54;
constexpr int kNewAmountColumn = 50;

void writeStatus(EditSession& s, std::string_view text) {
  writeAt(s, kModeRow, kModeColumn, kColorPlain, text);
}

// The due date of a table row. A hand-edited file may hold numbers that are
// no date; they are still shown in the confirmation, but never looked up on
// the page.
CalendarDate dueDateOf(const Bill& bill) {
  if (bill.hasRealDate()) return bill.dueDate();
  const DateNumbers date = bill.dateNumbers();
  return CalendarDate{roundToInteger(date.month), roundToInteger(date.day),
                      roundToInteger(date.year)};
}

NextScreen backToPrompt(const EditSession& s) {
  return s.console.stopped() ? NextScreen::End : NextScreen::Keyboard;
}

}  // namespace

bool askForExistingBill(EditSession& s, std::string_view status) {
  while (true) {
    writeStatus(s, status);
    if (enterNameCode(s) == FieldResult::Abandon) return false;
    if (enterAmount(s) == FieldResult::Abandon) return false;
    // No date to go by: the first bill in the table with this code and
    // amount, or else the first that a cell would show so.
    s.foundIndex = findShownBill(s.bills, s.enteredName, s.enteredAmount);
    if (s.foundIndex >= 0) break;
    s.console.beep();
    if (s.console.stopped()) return false;
  }
  s.workDate = dueDateOf(s.bills.rows[static_cast<std::size_t>(s.foundIndex)]);
  nameFoundBill(s);
  return true;
}

NextScreen keyboardEditMode(EditSession& s) {
  TextConsole& c = s.console;
  showTotals(c, s.bills, s.today);
  writeAt(s, kPromptRow, 1, kColorKeyboardCue, " PRESS");
  color(s, kColorKeyboardChoice);
  c.write("'A' to add a bill, 'D' to delete a bill, or 'C' to change an amount. ");
  writeStatus(s, "  KEYBOARD EDIT MODE  ");
  while (true) {
    s.lastKey = c.waitKey();
    if (c.stopped() || s.lastKey.empty()) return NextScreen::End;
    if (isLetterKey(s.lastKey, 'A')) return keyboardAddBill(s);
    if (isLetterKey(s.lastKey, 'D')) return keyboardMarkPaid(s);
    if (isLetterKey(s.lastKey, 'C')) return keyboardChangeAmount(s);
    if (isLetterKey(s.lastKey, 'R')) return keyboardRepeatBill(s);
    if (isLetterKey(s.lastKey, 'Q')) return NextScreen::CursorEntry;
    c.beep();
  }
}

NextScreen keyboardAddBill(EditSession& s) {
  writeStatus(s, "     KBRD ADD MODE    ");
  if (enterNameCode(s) == FieldResult::Abandon) return afterAbandon(s);
  if (enterAmount(s) == FieldResult::Abandon) return afterAbandon(s);
  color(s, kColorPrompt);
  s.dateField = DateEntryField{"ENTER DUE DATE", kPromptRow, kDueDateColumn, {}, false};
  if (!enterDate(s.console, s.dateField, s.workDate)) return afterAbandon(s);
  if (confirmBill(s) == FieldResult::Abandon) return afterAbandon(s);
  if (s.lastKey != "Y") return backToPrompt(s);
  // An amount of 0 is taken here: only the cursor add leaves it out.
  findDateOnPage(s);
  addEnteredBill(s);
  return backToPrompt(s);
}

NextScreen keyboardMarkPaid(EditSession& s) {
  if (!askForExistingBill(s, "   KBRD DELETE MODE   ")) return afterAbandon(s);
  if (confirmBill(s) == FieldResult::Abandon) return afterAbandon(s);
  if (s.lastKey != "Y") return backToPrompt(s);
  findDateOnPage(s);
  markFoundBillPaid(s);
  return backToPrompt(s);
}

NextScreen keyboardChangeAmount(EditSession& s) {
  if (!askForExistingBill(s, " KBRD CHANGE AMT MODE ")) return afterAbandon(s);
  if (confirmBill(s) == FieldResult::Abandon) return afterAbandon(s);
  if (s.lastKey != "Y") return backToPrompt(s);
  // The confirmation stays in view to the left of the new amount.
  if (enterNewAmount(s, kNewAmountColumn) == FieldResult::Abandon) return afterAbandon(s);
  if (confirmBill(s) == FieldResult::Abandon) return afterAbandon(s);
  if (s.lastKey != "Y") return backToPrompt(s);
  findDateOnPage(s);
  changeFoundBillAmount(s);
  return backToPrompt(s);
}

void findDateOnPage(EditSession& s) {
  s.labelColumn = 0;
  if (!isRealDate(s.workDate)) return;  // no label on any page reads as such a date
  const std::string label = dateLabel(s.workDate);
  for (int row : kLabelRows) {
    for (int column : kLabelColumns) {
      bool same = true;
      for (std::size_t i = 0; i < label.size() && same; ++i) {
        same = s.console.charAt(row, column + static_cast<int>(i)) ==
               static_cast<unsigned char>(label[i]);
      }
      if (same) {
        s.labelRow = row;
        s.labelColumn = column;
        return;
      }
    }
  }
}

}  // namespace duemark
