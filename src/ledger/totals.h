#pragma once
// The two totals on row 25: everything outstanding, and what is due on or
// before today.

#include "console/text_console.h"
#include "dates/calendar_date.h"
#include "ledger/bill_table.h"

namespace duemark {

// Sums of whole cents, each amount taken to the cent as its day cell shows
// it, so that the figures are right to the cent however many bills there are.
struct Totals {
  double totalDue = 0;
  double pastDue = 0;
};

Totals computeTotals(const BillTable& table, const CalendarDate& today);
void showTotals(TextConsole& console, const BillTable& table, const CalendarDate& today);

}  // namespace duemark
