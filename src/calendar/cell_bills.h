#pragma once
// The bills due on one day, listed in the three rows below its date label,
// coloured by state, with "*" left of the label when they do not fit.

#include "console/text_console.h"
#include "dates/calendar_date.h"
#include "ledger/bill_table.h"

namespace duemark {

inline constexpr int kColorPlain = 7, kColorOutstanding = 6, kColorPastDue = 4, kColorPaid = 3;

void listCellBills(TextConsole& console, const BillTable& table, const CalendarDate& cellDate,
                   int labelRow, int labelColumn, const CalendarDate& today);

}  // namespace duemark
