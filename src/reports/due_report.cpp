#include "reports/due_report.h"

#include <array>
#include <cstdint>
#include <vector>

#include "console/number_format.h"
#include "dates/date_rules.h"
#include "ledger/totals.h"
#include "reports/bill_texts.h"
#include "ledger/bills_by_date.h"

namespace duemark {

namespace {

// What a line needs of a bill, copied in table order as the bills are
// sorted: the sorted pass then reads nothing else.
struct Listed {
  float amount;
  DaySlot slot;
  bool pastDue;  // red on the calendar
  std::uint8_t nameLength;
  std::array<char, 3> name;  // as much of the name code as a cell shows
  std::string_view shownName() const { return {name.data(), nameLength}; }
};

// How far off a day is; a bill the calendar shows as past due says so instead.
std::string whenText(int daysAhead) {
  if (daysAhead == 0) return "due today";
  if (daysAhead == 1) return "in 1 day";
  if (daysAhead == -1) return "1 day ago";
  if (daysAhead < 0) return std::to_string(-daysAhead) + " days ago";
  return "in " + std::to_string(daysAhead) + " days";
}

// "1985-03-01 Fri ", the start of a dated line.
std::string dateText(const CalendarDate& due) {
  std::string text;
  appendIsoDate(text, due);
  text += ' ';
  text += weekdayLetters(due);
  text += ' ';
  return text;
}

// A dated line from its parts: the colour, the date's text, the name code
// and amount as a cell writes them, and how far off it is with the line's end.
void appendDatedLine(std::string& out, std::string_view color, std::string_view date,
                     std::string_view name, float amount, std::string_view when, bool utf8) {
  out += color;
  out += date;
  appendCellName(out, name, utf8);
  out += ' ';
  appendCellAmount(out, amount);
  out += when;
}

}  // namespace

std::string dueLine(const Bill& bill, const CalendarDate& today, bool utf8,
                    const ReportColors& colors) {
  const CalendarDate due = bill.dueDate();
  const int daysAhead = daysBetween(today, due);
  const bool pastDue = isPastDue(bill, today);
  const std::string when = " " + (pastDue && daysAhead < 0 ? "past due" : whenText(daysAhead)) +
                           std::string(colors.reset) + "\n";
  std::string line;
  appendDatedLine(line, pastDue ? colors.pastDue : colors.outstanding, dateText(due), bill.name,
                  bill.amount, when, utf8);
  return line;
}

DueReport dueReport(const BillTable& table, const CalendarDate& today, int days, bool utf8,
                    const ReportColors& colors) {
  // The horizon may lie past 2079; it still orders after every bill.
  std::vector<std::uint32_t> undated;
  const std::vector<Listed> dated = billsByDate<Listed>(
      table, addDays(today, days),
      [&today](const Bill& bill, std::uint32_t, DaySlot slot) {
        Listed item{bill.amount, slot, isPastDue(bill, today), 0, {}};
        item.nameLength =
            static_cast<std::uint8_t>(bill.name.copy(item.name.data(), item.name.size()));
        return item;
      },
      undated);

  DueReport report;
  std::string& out = report.text;
  out.reserve((dated.size() + undated.size()) * 48 + 64);
  // Walks forward a day at a time with the sorted bills, from the first
  // listed day if it lies before today: days ahead of today (below 0 for
  // days gone by), and the date's texts made once per day.
  CalendarDate day = today;
  int daysAhead = 0;
  if (!dated.empty()) {
    const CalendarDate first = dateOfSlot(dated.front().slot);
    for (CalendarDate earlier = first; earlier < today; earlier = nextDay(earlier)) --daysAhead;
    if (daysAhead < 0) day = first;
  }
  const std::string lineEnd = std::string(colors.reset) + "\n";
  const std::string pastDueWhen = " past due" + lineEnd;
  CalendarDate due;
  DaySlot shown = 0;
  std::string shownDate, when;
  for (const Listed& item : dated) {
    if (shownDate.empty() || item.slot != shown) {
      shown = item.slot;
      due = dateOfSlot(item.slot);
      while (due > day) {
        day = nextDay(day);
        ++daysAhead;
      }
      shownDate = dateText(due);
      when = " " + whenText(daysAhead) + lineEnd;
    }
    // The calendar's colours and its word: red once due (today included)
    // with an amount, else brown, so a $0.00 bill of last week is not past due.
    report.pastDue = report.pastDue || item.pastDue;
    appendDatedLine(out, item.pastDue ? colors.pastDue : colors.outstanding, shownDate,
                    item.shownName(), item.amount,
                    item.pastDue && daysAhead < 0 ? pastDueWhen : when, utf8);
  }
  if (!undated.empty()) {
    out += "Not on the calendar (the stored date is not a real date):\n";
    for (const std::uint32_t row : undated) {
      const Bill& bill = table.rows[row];
      out += "  ";
      appendCellName(out, bill.name, utf8);
      out += ' ';
      appendCellAmount(out, bill.amount);
      out += " stored date ";
      out += storedDate(bill);
      out += '\n';
    }
  }
  const Totals totals = computeTotals(table, today);
  out += "TOTAL DUE: " + formatUsing(totals.totalDue, kTotalPicture) +
         "  PAST DUE: " + formatUsing(totals.pastDue, kTotalPicture) + "\n";
  return report;
}

}  // namespace duemark
