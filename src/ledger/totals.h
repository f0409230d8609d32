#pragma once
// The two totals on row 25: everything outstanding, and what is due on or
// before today.

#include "console/text_console.h"
#include "dates/calendar_date.h"
#include "ledger/bill_table.h"

namespace duemark {

// The stored amounts added in double precision: exact while each is a cent
// or more and the sum stays below 2^23 dollars. The figure shown rounds the
// sum once, so two bills of 12.345 are $24.69, not twice $12.35.
struct Totals {
  double totalDue = 0;
  double pastDue = 0;
};

Totals computeTotals(const BillTable& table, const CalendarDate& today);
void showTotals(TextConsole& console, const BillTable& table, const CalendarDate& today);

}  // namespace duemark
