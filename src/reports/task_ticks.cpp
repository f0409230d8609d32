/*
 * Carries ticked tasks through a line of text and settles them against the bills. tickLine and
 * readTickLine are a pair: control bytes and percent signs are coded on the way out and decoded on
 * the way in, so tabs can part the fields. takeTicks then looks up each tick's bill by UID and
 * either pays it, reports a conflict or passes over it. It changes the bill table in memory and
 * leaves saving to its caller.
 */
#include "reports/task_ticks.h"

#include <algorithm>
#include <unordered_map>

#include "console/hex_digits.h"
#include "dates/date_texts.h"
#include "dates/day_slots.h"
#include "ports/payment_store.h"
#include "reports/task_export.h"

namespace duemark {

namespace {

constexpr std::string_view kTick = "tick";

// The percent sign is coded too, or a title holding "%09" would come back as a tab. Bytes from
// 0x80 up pass unchanged, which leaves UTF-8 text whole.
bool needsCode(unsigned char ch) { return ch < 0x20 || ch == 0x7F || ch == '%'; }

void appendCoded(std::string& out, std::string_view field) {
  for (const char ch : field) {
    const auto code = static_cast<unsigned char>(ch);
    if (needsCode(code)) {
      out += '%';
      appendHexByte(out, code, HexCase::kUpper);
    } else {
      out += ch;
    }
  }
}

// Undoes appendCoded: "%09" becomes 0 * 16 + 9, a tab. A code cut short or with a wrong digit
// makes the whole field unreadable instead of being kept as text.
std::optional<std::string> decoded(std::string_view field) {
  // The codes are read as appendCoded writes them, in upper case alone.
  const auto codeDigit = [](char ch) { return ch >= 'a' && ch <= 'f' ? -1 : hexValue(ch); };
  std::string text;
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] != '%') {
      text += field[i];
      continue;
    }
    // The length is tested first, so the two digits are read only when both are there: in "A%0"
    // the sign is at 1, and 1 + 2 reaches the size 3.
    if (i + 2 >= field.size() || codeDigit(field[i + 1]) < 0 || codeDigit(field[i + 2]) < 0)
      return std::nullopt;
    text += static_cast<char>(codeDigit(field[i + 1]) * 16 + codeDigit(field[i + 2]));
    i += 2;
  }
  return text;
}

// A text from the server said as it is when it holds nothing a terminal
// acts on, else not at all.
std::string shownTitle(std::string_view title) {
  for (const char ch : title)
    if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F) return "a title with control bytes";
  return "'" + std::string(title.substr(0, 200)) + "'";
}

std::string isoOf(std::string_view compact) {
  // Eight bytes are needed for the cuts below, which turn 20261222 into 2026-12-22; an empty due
  // day is told as "no day".
  if (compact.size() != 8) return "no day";
  return std::string(compact.substr(0, 4)) + "-" + std::string(compact.substr(4, 2)) + "-" +
         std::string(compact.substr(6, 2));
}

}  // namespace

std::string tickLine(const TaskTick& tick) {
  std::string line(kTick);
  for (const std::string_view field :
       {std::string_view(tick.uid), std::string_view(tick.due), std::string_view(tick.title)}) {
    line += '\t';
    appendCoded(line, field);
  }
  line += '\t';
  if (tick.completedOn) appendIsoDate(line, *tick.completedOn);
  line += '\n';
  return line;
}

// Takes a line with or without its line end.
std::optional<TaskTick> readTickLine(std::string_view line) {
  if (line.ends_with('\n')) line.remove_suffix(1);
  std::vector<std::string_view> fields;
  for (std::size_t at = 0;;) {
    const std::size_t tab = line.find('\t', at);
    // The text after the last tab counts as a field even when empty, so a tick without a
    // completion day still has the five fields asked for below.
    fields.push_back(line.substr(at, tab == std::string_view::npos ? tab : tab - at));
    if (tab == std::string_view::npos) break;
    at = tab + 1;
  }
  if (fields.size() != 5 || fields[0] != kTick) return std::nullopt;
  TaskTick tick;
  const std::optional<std::string> uid = decoded(fields[1]), due = decoded(fields[2]),
                                   title = decoded(fields[3]);
  // An empty due day or title is accepted here and left for takeTicks to compare; without a UID no
  // bill could be found.
  if (!uid || !due || !title || uid->empty()) return std::nullopt;
  tick.uid = *uid;
  tick.due = *due;
  tick.title = *title;
  if (!fields[4].empty()) {
    tick.completedOn = parseIsoDate(fields[4]);
    if (!tick.completedOn) return std::nullopt;
  }
  return tick;
}

TicksTaken takeTicks(BillTable& bills, const std::vector<std::string>& uids,
                     const std::vector<TaskTick>& ticks, const PaymentRecord& record,
                     const CalendarDate& today) {
  // The keys are views into uids, which must stay unchanged while the map is in use. Should two
  // rows share a UID, emplace keeps the first.
  std::unordered_map<std::string_view, std::size_t> rowOf;
  for (std::size_t row = 0; row < uids.size(); ++row)
    if (!uids[row].empty() && bills.rows[row].amount > 0) rowOf.emplace(uids[row], row);
  TicksTaken taken;
  const DaySlot todaySlot = daySlotOf(today);
  for (const TaskTick& tick : ticks) {
    const auto found = rowOf.find(tick.uid);
    if (found == rowOf.end()) continue;  // paid or gone here: the server is put right
    Bill& bill = bills.rows[found->second];
    const CalendarDate due = bill.dueDate();
    std::string compact, dueText;
    appendCompactDate(compact, due);
    appendIsoDate(dueText, due);
    const std::string title = taskTitle(bill.name, bill.amount);
    const std::string named = "the task " + tick.uid + " (" + title + " due " + dueText + ")";
    bool recorded = false;
    // Both UID and due day must match: a payment under the same UID for another day does not block
    // this one.
    for (const Payment& payment : record.payments)
      recorded = recorded || (payment.uid == tick.uid && payment.dueOn && *payment.dueOn == due);
    // Tested before the comparison of texts, so a bill already paid for that day is reported as
    // such even if its title has changed too.
    if (recorded) {
      taken.conflicts.push_back(named +
                                " is done on the server, but its payment is already recorded in " +
                                kPaymentFileName + ": the bill here is not paid again");
    } else if (tick.due != compact || tick.title != title) {
      taken.conflicts.push_back(named + " was ticked as paid when it said " +
                                shownTitle(tick.title) + " due " + isoOf(tick.due) +
                                "; the bill changed here since: not paid, the task left as it is");
    } else {
      DaySlot paidDay = todaySlot;
      if (tick.completedOn && tick.completedOn->year >= kFirstYear &&
          tick.completedOn->year <= kLastYear) {
        // A completion day after today is brought back to today; one outside the calendar's years
        // never gets here and leaves today standing.
        paidDay = std::min(daySlotOf(*tick.completedOn), todaySlot);
      }
      // The row numbers were collected before the loop, so marking a bill paid must not move rows.
      // The paid day is set afterwards, so the day chosen above is the one that stands.
      markPaid(bills, found->second);
      bill.setPaidDay(paidDay);
      ++taken.paid;
    }
  }
  return taken;
}

}  // namespace duemark
