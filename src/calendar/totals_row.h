#pragma once
// Row 25's two totals, drawn beside the mode's status text: the page, the
// title screen and the editing modes all show them there.

#include "console/text_console.h"
#include "dates/calendar_date.h"
#include "ledger/bill_table.h"

namespace duemark {

void showTotals(TextConsole& console, const BillTable& table, const CalendarDate& today);

}  // namespace duemark
