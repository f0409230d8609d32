#include "reports/due_report.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "console/number_format.h"
#include "dates/date_rules.h"
#include "ledger/totals.h"
#include "reports/bill_texts.h"

namespace duemark {

namespace {

// What a line needs, copied out of the table in one pass: the sorted pass
// then reads nothing else (100,000 bills reached in date order through
// pointers spent most of the report in cache misses).
struct Listed {
  long key;
  CalendarDate due;
  float amount;
  std::uint8_t nameLength;
  std::array<char, 3> name;  // as much of the name code as a cell shows
  std::string_view shownName() const { return {name.data(), nameLength}; }
};

Listed listed(const Bill& bill, const CalendarDate& due) {
  Listed item{dateKey(due), due, bill.amount, 0, {}};
  item.nameLength = static_cast<std::uint8_t>(bill.name.copy(item.name.data(), item.name.size()));
  return item;
}

std::string whenText(long key, long todayKey, int daysAhead) {
  if (key < todayKey) return "past due";
  if (daysAhead == 0) return "due today";
  if (daysAhead == 1) return "in 1 day";
  return "in " + std::to_string(daysAhead) + " days";
}

}  // namespace

DueReport dueReport(const BillTable& table, const CalendarDate& today, int days, bool utf8,
                    const ReportColors& colors) {
  const long todayKey = dateKey(today);
  // The horizon may lie past 2079; dateKey still orders it after every bill.
  const long lastKey = dateKey(addDays(today, days));
  std::vector<Listed> dated;
  std::vector<const Bill*> undated;
  for (const Bill& bill : table.rows) {
    if (bill.amount < 0 || isBlankRow(bill)) continue;  // paid, or no bill at all
    const CalendarDate due = bill.dueDate();            // all zeros for no real date
    if (due.month == 0) {
      undated.push_back(&bill);
      continue;
    }
    if (dateKey(due) <= lastKey) dated.push_back(listed(bill, due));
  }
  std::stable_sort(dated.begin(), dated.end(),
                   [](const Listed& a, const Listed& b) { return a.key < b.key; });

  DueReport report;
  std::string& out = report.text;
  out.reserve((dated.size() + undated.size()) * 48 + 64);
  // Walks forward a day at a time with the sorted bills: days ahead of
  // today, and the date's texts made once per day.
  CalendarDate day = today;
  int daysAhead = 0;
  long shownKey = -1;
  std::string shownDate, when;
  for (const Listed& item : dated) {
    if (item.key != shownKey) {
      while (item.key > dateKey(day)) {
        day = nextDay(day);
        ++daysAhead;
      }
      shownKey = item.key;
      shownDate = isoDate(item.due) + " " + std::string(weekdayLetters(item.due)) + " ";
      when = " " + whenText(item.key, todayKey, daysAhead) + std::string(colors.reset) + "\n";
    }
    // The calendar's colours: red once due (today included) with an amount, else brown.
    const bool pastDue = item.amount > 0 && item.key <= todayKey;
    report.pastDue = report.pastDue || pastDue;
    out += pastDue ? colors.pastDue : colors.outstanding;
    out += shownDate;
    out += cellName(item.shownName(), utf8);
    out += ' ';
    out += cellAmount(item.amount);
    out += when;
  }
  if (!undated.empty()) {
    out += "Not on the calendar (the stored date is not a real date):\n";
    for (const Bill* bill : undated) {
      out += "  ";
      out += cellName(bill->name, utf8);
      out += ' ';
      out += cellAmount(bill->amount);
      out += " stored date ";
      out += storedDate(*bill);
      out += '\n';
    }
  }
  const Totals totals = computeTotals(table, today);
  out += "TOTAL DUE: " + formatUsing(totals.totalDue, kTotalPicture) +
         "  PAST DUE: " + formatUsing(totals.pastDue, kTotalPicture) + "\n";
  return report;
}

}  // namespace duemark
