#pragma once
// The four-week page: grid, weekday header, 28 date labels, each day's bills
// and the totals. The screen is the page's only record.

#include "calendar/page_layout.h"
#include "console/text_console.h"
#include "dates/calendar_date.h"
#include "ledger/bill_table.h"

namespace duemark {

// Draws from `firstDay` (whose weekday heads the first column) on a cleared
// screen; returns the day after the last cell.
CalendarDate drawCalendarPage(TextConsole& console, const BillTable& table,
                              const CalendarDate& firstDay, const CalendarDate& today);

}  // namespace duemark
