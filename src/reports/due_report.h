#pragma once
// The due report: the bills past due and those due in the next few days,
// one a line, then the title screen's two totals.

#include <optional>
#include <string>
#include <string_view>

#include "console/report_text.h"
#include "dates/calendar_date.h"
#include "ledger/bill_table.h"

namespace duemark {

inline constexpr int kDefaultDueDays = 7;
inline constexpr int kMaxDueDays = 3650;

// Escape sequences that colour a line as the calendar colours the bill; all
// empty for plain text.
struct ReportColors {
  std::string_view pastDue, outstanding, reset;
};

struct DueReport {
  std::string text;
  // A bill the calendar shows as past due was listed, or the balance went
  // below zero: the report's exit status is 1.
  bool pastDue = false;
};

// Dated bills (not paid) up to `days` days after today, by date and then
// table order, each as "1985-03-01 Fri RNT $450.00 past due"; then every bill
// whose stored date is no real date, under its own heading; then the totals.
// utf8: name codes as UTF-8, else as ASCII stand-ins.
// With a `balance`, the money on hand today: each dated line ends with
// what is left after it, the line that takes it below zero says so, and a
// last line holds the lowest balance and its day.
DueReport dueReport(const BillTable& table, const CalendarDate& today, int days, bool utf8,
                    const ReportColors& colors = {}, std::optional<float> balance = {});
// The same text handed to `write` a piece at a time; stops when `write`
// returns false. True as DueReport::pastDue.
bool dueReport(const BillTable& table, const CalendarDate& today, int days, bool utf8,
               const ReportColors& colors, const TextSink& write,
               std::optional<float> balance = {});

// The balance's texts: a figure as the totals write it, without their "%"
// for a figure wider than the title's field ("$12000.00", "-$3.50"), and
// the last line.
inline constexpr std::string_view kBelowZeroMark = " below zero";
std::string balanceText(double value);
std::string lowestBalanceLine(double lowest, const CalendarDate& day);

// One dated, unpaid bill as the report lists it, with its line end.
std::string dueLine(const Bill& bill, const CalendarDate& today, bool utf8,
                    const ReportColors& colors = {});

}  // namespace duemark
