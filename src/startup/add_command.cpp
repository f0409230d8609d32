/*
 * Reads the words after --add into an AddRequest and then adds the bills it asks for.
 * readAddRequest touches no files: it checks the name, amount, date and repeats in turn and
 * returns the first trouble as a message. runAddCommand expects a request that passed those
 * checks. It plans the dates against the table of the locked run, appends the bills there, saves,
 * and prints the new lines once the save has succeeded.
 */
#include "startup/add_command.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>

#include "app/saving.h"
#include "console/count_text.h"
#include "console/number_format.h"
#include "console/terminal_text.h"
#include "dates/date_parser.h"
#include "ledger/bill_fields.h"
#include "reports/due_report.h"
#include "startup/command_reports.h"
#include "startup/locked_start.h"
#include "system/failure.h"
#include "system/file_store.h"
#include "system/standard_output.h"
#include "system/system_clock.h"

namespace duemark {

namespace {

struct RuleName {
  const char* name;
  RepeatRule rule;
};
// Matched exactly, in lower case. The messages in readAddRequest spell out the same words and have
// to change along with this table.
constexpr RuleName kRuleNames[] = {{"week", RepeatRule::Week},
                                   {"fortnight", RepeatRule::Fortnight},
                                   {"month", RepeatRule::Month},
                                   {"quarter", RepeatRule::Quarter},
                                   {"year", RepeatRule::Year}};

// True for an empty text as well, so the caller tests for that separately.
bool isLetters(std::string_view text) {
  for (const char ch : text)
    if (!isNameLetter(ch)) return false;
  return true;
}

// YYYY-MM-DD as the field's month-first order writes it (MM-DD-YYYY);
// any other text as it is.
std::string fieldOrder(std::string_view text) {
  const auto digits = [&text](std::size_t from, std::size_t count) {
    return isDigitText(text.substr(from, count));
  };
  // The size is tested first, so the fixed positions exist. 2026-12-22 becomes "12-22" + "-" +
  // "2026"; the day and month are not checked for range here but by parseFieldDate.
  if (text.size() == 10 && text[4] == '-' && text[7] == '-' && digits(0, 4) && digits(5, 2) &&
      digits(8, 2))
    return std::string(text.substr(5, 5)) + "-" + std::string(text.substr(0, 4));
  return std::string(text);
}

}  // namespace

// Checks characters and length, not the number itself: "1.2.3" passes. The --balance option uses
// it too, after stepping past a minus sign.
bool isAmountText(std::string_view text) {
  for (const char ch : text)
    if (!isAmountCharacter(ch)) return false;
  return !text.empty() && text.size() <= kAmountCharacters;
}

// Name, amount and date are stored before the repeats are checked, so after a failure the request
// may be partly filled and must not be used.
Result readAddRequest(char* const* operands, int operandCount, const char* every, const char* times,
                      AddRequest& add) {
  const auto wrong = [](std::string message) { return Result::failure(std::move(message)); };
  if (operandCount != 3) return wrong("--add takes three arguments: NAME AMOUNT DATE");
  const std::string_view name = operands[0], amount = operands[1], date = operands[2];
  if (name.empty() || name.size() > kNameLetters || !isLetters(name))
    return wrong("the name code must be 1 to 3 letters, not " + quotedText(name));
  if (!isAmountText(amount))
    return wrong("the amount must be up to six digits and points, not " + quotedText(amount));
  // The amount field would stop at the second point (1.2.3 as 1.2); typed
  // whole here, such a text is no amount.
  if (std::count(amount.begin(), amount.end(), '.') > 1)
    return wrong("the amount " + quotedText(amount) + " has more than one point");
  // The year's message is told apart from the other failures so that the user learns the range of
  // years instead of just that the date is wrong.
  const ParsedDate parsed = parseFieldDate(fieldOrder(date));
  if (!parsed.ok && parsed.message == kInvalidYear)
    return wrong("the date " + quotedText(date) + " is not a date from 1980 to 2079");
  if (!parsed.ok) return wrong("the date " + quotedText(date) + " is not a date");
  add.name = name;
  add.amount = parseNumber(amount);
  add.date = parsed.date;

  // True when exactly one of the two was given; the message then names the missing one.
  if ((every == nullptr) != (times == nullptr))
    return wrong(every != nullptr ? "--every needs --times=N, the number of bills (1 to 120)"
                                  : "--times needs --every=week|fortnight|month|quarter|year");
  // Without repeats the request keeps its defaults, and times of 1 means the bill of DATE alone.
  if (every == nullptr) return {};
  bool known = false;
  for (const RuleName& rule : kRuleNames) {
    if (std::strcmp(every, rule.name) == 0) {
      add.rule = rule.rule;
      known = true;
    }
  }
  if (!known)
    return wrong("--every takes week, fortnight, month, quarter or year, not " + quotedText(every));
  // 1 to 120 in up to three digits.
  add.times = parseCount(times, 3, kMaxRepeats).value_or(0);
  // A text parseCount gives no number for has become 0, so it is refused with the same message as
  // a typed 0.
  if (add.times == 0)
    return wrong("--times needs a number of bills from 1 to 120, not " + quotedText(times));
  return {};
}

int runAddCommand(const AddRequest& add) {
  LockedRun run;
  if (!startLockedRun(run)) return kExitRefused;
  BillTable& bills = run.bills;

  // DATE itself is one of the bills, so --times=3 asks for two repeats.
  const RepeatDates plan =
      repeatDates(bills, add.name, add.amount, add.date, add.rule, add.times - 1, true);
  // Remembers where the new rows begin, so that the lines printed later leave out the bills that
  // were there before.
  const std::size_t first = bills.rows.size();
  for (const CalendarDate& date : plan.dates) appendBill(bills, add.name, add.amount, date);
  const SaveResult saved = saveChanges(bills, run.store, run.payments, run.today, false);
  // Asked before the general result, so that a file changed by another program gets its own
  // message.
  if (saved.changed) {
    return fail(kExitRefused,
                std::string(kDataFileName) + " was changed by another program; nothing was added");
  }
  if (!saved.result.ok()) return fail(kExitRefused, saved.result.message() + "; nothing was added");
  if (!saved.note.empty()) say(saved.note);  // saved, with a caveat

  const ReportStyle style = reportStyle();
  std::string lines;
  for (std::size_t row = first; row < bills.rows.size(); ++row)
    lines += dueLine(bills.rows[row], run.today, style.utf8, style.colors());
  // The bills are on file by now. A failed write is held back until the notes below are said, and
  // then changes the exit status without undoing the save.
  const Result written = writeAll(lines);
  if (plan.alreadyThere > 0)
    say(std::to_string(plan.alreadyThere) + (plan.alreadyThere == 1 ? " bill was" : " bills were") +
        " already in " + kDataFileName + ", not added again");
  if (plan.pastLastDay > 0)
    say(std::to_string(plan.pastLastDay) + (plan.pastLastDay == 1 ? " bill due" : " bills due") +
        " after 31 Dec 2079, the calendar's last day, left out");
  return written.ok() ? 0 : fail(kExitRefused, written.message());
}

}  // namespace duemark
