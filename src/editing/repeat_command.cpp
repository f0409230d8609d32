#include "editing/repeat_command.h"

#include <string>

#include "calendar/cell_bills.h"
#include "console/decimal_digits.h"
#include "console/number_format.h"
#include "editing/bill_changes.h"
#include "editing/cursor_commands.h"
#include "editing/cursor_read_back.h"
#include "editing/edit_keys.h"
#include "editing/keyboard_mode.h"
#include "editing/prompt_fields.h"
#include "editing/shown_bill.h"
#include "ledger/repeat_dates.h"

namespace duemark {

using edit::afterAbandon;
using edit::color;
using edit::isExtendedKey;
using edit::isKey;
using edit::isLetterKey;
using edit::nextKey;
using edit::writeAt;

namespace {

constexpr std::size_t kCountDigits = 3;
constexpr char kEscapeKey = 27;

struct RuleKey {
  char letter;
  RepeatRule rule;
  std::string_view word;  // in the confirmation
};
constexpr RuleKey kRuleKeys[] = {
    {'W', RepeatRule::Week, "WEEKLY"},   {'F', RepeatRule::Fortnight, "2-WEEKLY"},
    {'M', RepeatRule::Month, "MONTHLY"}, {'Q', RepeatRule::Quarter, "QUARTERLY"},
    {'Y', RepeatRule::Year, "YEARLY"},
};

void writeQuestion(EditSession& s, std::string_view cue, std::string_view words) {
  clearPromptLine(s);
  writeAt(s, kPromptRow, 1, kColorPromptCue, cue);
  color(s, kColorPrompt);
  s.console.write(words);
  s.console.beep();
}

// One key: a rule's letter, or Enter to abandon; any other beeps.
FieldResult enterRule(EditSession& s, const RuleKey*& chosen) {
  writeQuestion(s, " REPEAT",
                " 'W' weekly, 'F' fortnightly, 'M' monthly, 'Q' quarterly or 'Y' yearly.");
  while (true) {
    const std::string key = nextKey(s);
    if (key.empty() || isKey(key, kEnterKey)) return FieldResult::Abandon;
    for (const RuleKey& rule : kRuleKeys) {
      if (isLetterKey(key, rule.letter)) {
        chosen = &rule;
        return FieldResult::Done;
      }
    }
    s.console.beep();
  }
}

// Digits up to three, Enter to end; a count outside 1-120, Backspace,
// Escape or a cursor key start the field again. Enter with nothing typed
// abandons.
FieldResult enterCount(EditSession& s, int& count) {
  const auto start = [&s] {
    writeQuestion(s, " ENTER", " HOW MANY MORE TIMES (1-120): ");
    color(s, kColorTyped);
    s.entryText.clear();
  };
  start();
  while (true) {
    const std::string key = nextKey(s);
    if (key.empty()) return FieldResult::Abandon;
    if (isKey(key, kEnterKey)) {
      if (s.entryText.empty()) return FieldResult::Abandon;
      count = static_cast<int>(parseNumber(s.entryText));
      if (count >= 1 && count <= kMaxRepeats) return FieldResult::Done;
      start();
    } else if (isKey(key, kBackspaceKey) || isKey(key, kEscapeKey) || isExtendedKey(key)) {
      start();
    } else if (key.size() == 1 && isDigit(key[0]) && s.entryText.size() < kCountDigits) {
      s.entryText += key;
      s.console.write(key);
    } else {
      s.console.beep();
    }
  }
}

std::string shortDate(const CalendarDate& date) {
  return std::to_string(date.month) + "/" + std::to_string(date.day) + "/" +
         std::to_string(date.year);
}

// " IS THIS CORRECT: WAT  $75.25 MONTHLY x12 2/28/2026-1/31/2027 (Y/N)? "
FieldResult confirmRepeats(EditSession& s, const RuleKey& rule, const RepeatDates& plan) {
  TextConsole& c = s.console;
  writeQuestionStart(s, " ");
  c.write(rule.word);
  c.write(" x" + std::to_string(plan.dates.size()) + " ");
  c.write(shortDate(plan.dates.front()) + "-" + shortDate(plan.dates.back()));
  color(s, kColorPlain);
  c.write(" (Y/N)? ");
  return readConfirmation(s);
}

// The found bill's repeats, asked for, confirmed and added; each new bill
// that the page shows is drawn in its cell at once. A bill none of whose
// repeats would be new is refused with a beep.
FieldResult repeatFoundBill(EditSession& s) {
  const Bill bill = s.bills.rows[static_cast<std::size_t>(s.foundIndex)];
  const RuleKey* rule = nullptr;
  int count = 0;
  if (enterRule(s, rule) == FieldResult::Abandon) return FieldResult::Abandon;
  if (enterCount(s, count) == FieldResult::Abandon) return FieldResult::Abandon;
  const RepeatDates plan =
      repeatDates(s.bills, bill.name, bill.amount, bill.dueDate(), rule->rule, count, false);
  if (plan.dates.empty()) {
    s.console.beep();
    return FieldResult::Done;
  }
  if (confirmRepeats(s, *rule, plan) == FieldResult::Abandon) return FieldResult::Abandon;
  if (s.lastKey != "Y") return FieldResult::Done;
  for (const CalendarDate& date : plan.dates) appendBill(s.bills, bill.name, bill.amount, date);
  for (const CalendarDate& date : plan.dates) {
    s.workDate = date;
    findDateOnPage(s);
    if (s.labelColumn != 0)
      listCellBills(s.console, s.bills, date, s.labelRow, s.labelColumn, s.today);
  }
  return FieldResult::Done;
}

// The question is longer than the first-key prompt that follows an abandon:
// the line is blanked, so that none of it shows past that prompt's end.
NextScreen abandonRepeat(EditSession& s) {
  clearPromptLine(s);
  return afterAbandon(s);
}

}  // namespace

NextScreen cursorRepeatBill(EditSession& s) {
  writeAt(s, kModeRow, kModeColumn, kColorPlain, "  CURSOR REPEAT MODE  ");
  if (!onBill(s.cursor)) return refuseCursorCommand(s);
  if (!readCellDate(s)) return refuseCursorCommand(s);
  readBillLine(s);
  s.foundIndex = findBillUnderCursor(s);
  if (s.foundIndex < 0) return refuseCursorCommand(s);
  nameFoundBill(s);
  if (repeatFoundBill(s) == FieldResult::Abandon) return abandonRepeat(s);
  return finishCursorCommand(s);
}

NextScreen keyboardRepeatBill(EditSession& s) {
  if (!askForExistingBill(s, "   KBRD REPEAT MODE   ")) return afterAbandon(s);
  // A bill whose stored date is no real date has no day to repeat from.
  if (s.bills.rows[static_cast<std::size_t>(s.foundIndex)].hasRealDate()) {
    if (repeatFoundBill(s) == FieldResult::Abandon) return abandonRepeat(s);
  } else {
    s.console.beep();
  }
  return s.console.stopped() ? NextScreen::End : NextScreen::Keyboard;
}

}  // namespace duemark
