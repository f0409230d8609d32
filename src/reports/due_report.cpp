#include "reports/due_report.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "console/number_format.h"
#include "console/trimmed.h"
#include "dates/date_rules.h"
#include "ledger/bills_by_date.h"
#include "ledger/totals.h"
#include "reports/bill_texts.h"
#include "reports/running_balance.h"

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

// How far off, padded so that the balances after it line up: the widest,
// " 3650 days ago", takes 14.
constexpr std::size_t kWhenWidth = 14;
// The balance right-aligned after it: "-$999999.99" takes 11.
constexpr std::size_t kBalanceWidth = 11;

// `when` padded, then the money left once the bill is paid from `left`,
// and the mark when that took it below zero.
std::string balanceAfter(std::string_view when, RunningBalance& left, float amount, DaySlot day) {
  const bool wentBelow = left.pay(amount, day);
  const std::string figure = balanceText(left.left());
  std::string text(when);
  text.resize(
      std::max(text.size(), kWhenWidth + kBalanceWidth - std::min(figure.size(), kBalanceWidth)),
      ' ');
  text += figure;
  if (wentBelow) text += kBelowZeroMark;
  return text;
}

}  // namespace

std::string balanceText(double value) {
  std::string text(trimmed(formatUsing(value, kTotalPicture)));
  if (!text.empty() && text.front() == '%') text.erase(0, 1);
  return text;
}

std::string lowestBalanceLine(double lowest, const CalendarDate& day) {
  std::string line = "LOWEST BALANCE: " + balanceText(lowest) + " on ";
  line += dateText(day);
  line.back() = '\n';
  return line;
}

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
               const ReportColors& colors, const TextSink& write, std::optional<float> balance) {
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
  std::optional<RunningBalance> left;
  if (balance) left.emplace(*balance, today);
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
    std::string_view whenHere = item.pastDue && daysAhead < 0 ? pastDueWhen : when;
    std::string withBalance;
    if (left) {
      withBalance = balanceAfter(whenHere.substr(0, whenHere.size() - lineEnd.size()), *left,
                                 item.amount, item.slot);
      withBalance += lineEnd;
      whenHere = withBalance;
    }
    appendDatedLine(line, item.pastDue ? colors.pastDue : colors.outstanding, shownDate,
                    item.shownName(), item.amount, whenHere, utf8);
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
  if (left) {
    out << lowestBalanceLine(left->lowest(), dateOfSlot(left->lowestDay()));
    pastDue = pastDue || left->belowZero();
  }
  out.flush();
  return pastDue;
}

DueReport dueReport(const BillTable& table, const CalendarDate& today, int days, bool utf8,
                    const ReportColors& colors, std::optional<float> balance) {
  DueReport report;
  report.pastDue = dueReport(
      table, today, days, utf8, colors,
      [&report](std::string_view piece) {
        report.text.append(piece);
        return true;
      },
      balance);
  return report;
}

}  // namespace duemark
