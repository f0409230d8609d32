#pragma once
// The due report: the bills past due and those due in the next few days,
// one a line, then the title screen's two totals.

#include <string>
#include <string_view>

#include "dates/calendar_date.h"
#include "ledger/bill_table.h"
#include "reports/report_text.h"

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
  bool pastDue = false;  // a bill the calendar shows as past due was listed
};

// Dated bills (not paid) up to `days` days after today, by date and then
// table order, each as "1985-03-01 Fri RNT $450.00 past due"; then every bill
// whose stored date is no real date, under its own heading; then the totals.
// utf8: name codes as UTF-8, else as ASCII stand-ins.
DueReport dueReport(const BillTable& table, const CalendarDate& today, int days, bool utf8,
                    const ReportColors& colors = {});
// The same text handed to `write` a piece at a time; stops when `write`
// returns false. True when a bill the calendar shows as past due was listed.
bool dueReport(const BillTable& table, const CalendarDate& today, int days, bool utf8,
               const ReportColors& colors, const TextSink& write);

// One dated, unpaid bill as the report lists it, with its line end.
std::string dueLine(const Bill& bill, const CalendarDate& today, bool utf8,
                    const ReportColors& colors = {});

}  // namespace duemark
