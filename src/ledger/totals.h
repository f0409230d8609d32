#pragma once
// The two totals on row 25: everything outstanding, and what is due on or
// before today.

#include "console/text_console.h"
#include "dates/calendar_date.h"
#include "ledger/bill_table.h"

namespace duemark {

struct Totals {
  float totalDue = 0;
  float pastDue = 0;
};

Totals computeTotals(const BillTable& table, const CalendarDate& today);
void showTotals(TextConsole& console, const BillTable& table, const CalendarDate& today);

}  // namespace duemark
