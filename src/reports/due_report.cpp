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
  const bool pastDue = PastDueTest(today)(bill);
  const std::string when = " " + (pastDue && daysAhead < 0 ? "past due" : whenText(daysAhead)) +
                           std::string(colors.reset) + "\n";
  std::string line;
  appendDatedLine(line, pastDue ? colors.pastDue : colors.outstanding, dateText(due), bill.name,
                  bill.amount, when, utf8);
  return line;
}

bool dueReport(const BillTable& table, const CalendarDate& today, int days, bool utf8,
               const ReportColors& colors, const TextSink& write) {
  // The horizon may lie past 2079; it still orders after every bill.
  std::vector<std::uint32_t> undated;
  const std::vector<Listed> dated = billsByDate<Listed>(
      table, addDays(today, days),
      [isPastDue = PastDueTest(today)](const Bill& bill, std::uint32_t, DaySlot slot) {
        Listed item{bill.amount, slot, isPastDue(bill), 0, {}};
        item.nameLength =
            static_cast<std::uint8_t>(bill.name.copy(item.name.data(), item.name.size()));
        return item;
      },
      undated);

  ReportText out(write);
  bool pastDue = false;
  // Days ahead of today (below 0 for days gone by), and the date's texts,
  // made once per day.
  const int todayNumber = dayNumberOf(today);
  int daysAhead = 0;
  const std::string lineEnd = std::string(colors.reset) + "\n";
  const std::string pastDueWhen = " past due" + lineEnd;
  DaySlot shown = 0;
  std::string shownDate, when, line;
  for (const Listed& item : dated) {
    if (shownDate.empty() || item.slot != shown) {
      shown = item.slot;
      daysAhead = item.slot - todayNumber;
      shownDate = dateText(dateOfSlot(item.slot));
      when = " " + whenText(daysAhead) + lineEnd;
    }
    // The calendar's colours and its word: red once due (today included)
    // with an amount, else brown, so a $0.00 bill of last week is not past due.
    pastDue = pastDue || item.pastDue;
    line.clear();
    appendDatedLine(line, item.pastDue ? colors.pastDue : colors.outstanding, shownDate,
                    item.shownName(), item.amount,
                    item.pastDue && daysAhead < 0 ? pastDueWhen : when, utf8);
    out << line;
    if (!out.makeRoom()) return pastDue;
  }
  if (!undated.empty()) {
    out << "Not on the calendar (the stored date is not a real date):\n";
    for (const std::uint32_t row : undated) {
      const Bill& bill = table.rows[row];
      line.clear();
      appendCellName(line, bill.name, utf8);
      out << "  " << line << ' ' << CellAmount(bill.amount).text() << " stored date "
          << storedDate(bill) << '\n';
      if (!out.makeRoom()) return pastDue;
    }
  }
  const Totals totals = computeTotals(table, today);
  out << "TOTAL DUE: " << formatUsing(totals.totalDue, kTotalPicture)
      << "  PAST DUE: " << formatUsing(totals.pastDue, kTotalPicture) << '\n';
  out.flush();
  return pastDue;
}

DueReport dueReport(const BillTable& table, const CalendarDate& today, int days, bool utf8,
                    const ReportColors& colors) {
  DueReport report;
  report.pastDue = dueReport(table, today, days, utf8, colors, [&report](std::string_view piece) {
    report.text.append(piece);
    return true;
  });
  return report;
}

}  // namespace duemark
