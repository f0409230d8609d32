#include "reports/due_report.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "console/number_format.h"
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

// The texts every dated line of one report ends with, made once.
struct LineEnds {
  explicit LineEnds(const ReportColors& colors)
      : colors(colors), end(std::string(colors.reset) + "\n"), pastDue(" past due" + end) {}
  const ReportColors& colors;
  std::string end;      // the colour's reset and the line feed
  std::string pastDue;  // " past due" and the end
};

// The texts of the day a line lists, made once per day.
struct DayTexts {
  DayTexts(DaySlot slot, int todayNumber, const LineEnds& ends)
      : slot(slot),
        daysAhead(slot - todayNumber),
        date(dateText(dateOfSlot(slot))),
        when(" " + whenText(daysAhead) + ends.end) {}
  DaySlot slot;
  int daysAhead;  // below 0 for days gone by
  std::string date, when;
};

// One dated line in `line`: the calendar's colours and its word, red once
// due (today included) with an amount, else brown, so a $0.00 bill of last
// week is not past due; with `left`, the balance after it.
void buildDueLine(std::string& line, const Listed& item, const DayTexts& day, const LineEnds& ends,
                  bool utf8, RunningBalance* left) {
  line.clear();
  std::string_view when = item.pastDue && day.daysAhead < 0 ? ends.pastDue : day.when;
  std::string withBalance;
  if (left) {
    withBalance =
        balanceAfter(when.substr(0, when.size() - ends.end.size()), *left, item.amount, item.slot);
    withBalance += ends.end;
    when = withBalance;
  }
  appendDatedLine(line, item.pastDue ? ends.colors.pastDue : ends.colors.outstanding, day.date,
                  item.shownName(), item.amount, when, utf8);
}

// What a line needs of a bill.
Listed listed(const Bill& bill, DaySlot slot, const PastDueTest& isPastDue) {
  Listed item{bill.amount, slot, isPastDue(bill), 0, {}};
  item.nameLength = static_cast<std::uint8_t>(bill.name.copy(item.name.data(), item.name.size()));
  return item;
}

}  // namespace

std::string balanceText(double value) {
  std::string text = shownTotal(value);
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
  const LineEnds ends(colors);
  std::string line;
  buildDueLine(line, listed(bill, bill.dueDay, PastDueTest(today)),
               DayTexts(bill.dueDay, dayNumberOf(today), ends), ends, utf8, nullptr);
  return line;
}

bool dueReport(const BillTable& table, const CalendarDate& today, int days, bool utf8,
               const ReportColors& colors, const TextSink& write, std::optional<float> balance) {
  // The horizon may lie past 2079; it still orders after every bill.
  std::vector<std::uint32_t> undated;
  const std::vector<Listed> dated = billsByDate<Listed>(
      table, addDays(today, days),
      [isPastDue = PastDueTest(today)](const Bill& bill, std::uint32_t, DaySlot slot) {
        return listed(bill, slot, isPastDue);
      },
      undated);

  ReportText out(write);
  bool pastDue = false;
  // The date's texts, made once per day.
  const int todayNumber = dayNumberOf(today);
  const LineEnds ends(colors);
  std::optional<DayTexts> day;
  std::string line;
  std::optional<RunningBalance> left;
  if (balance) left.emplace(*balance, today);
  for (const Listed& item : dated) {
    if (!day || item.slot != day->slot) day.emplace(item.slot, todayNumber, ends);
    pastDue = pastDue || item.pastDue;
    buildDueLine(line, item, *day, ends, utf8, left ? &*left : nullptr);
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
