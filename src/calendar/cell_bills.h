#pragma once
// The bills due on one day, listed in the three rows below its date label,
// coloured by state, with "*" left of the label when they do not fit.

#include <span>
#include <string>

#include "calendar/page_layout.h"
#include "console/text_console.h"
#include "dates/calendar_date.h"
#include "ledger/bill_table.h"

namespace duemark {

// A bill's line as its cell writes it: the name code in three columns (a
// longer one cut, a shorter one padded), then the amount without its sign
// (the colour tells a paid bill) in seven, or more for an amount of 1000 or
// more, which runs on past the cell.
std::string billLineText(const Bill& bill);

// Lists `dayBills`, in table order, all due on the cell's day (so all with a
// real stored date). The page finds every cell's bills in one pass and
// hands each cell its own.
void listDayBills(TextConsole& console, std::span<const Bill* const> dayBills, int labelRow,
                  int labelColumn, const CalendarDate& today);

// The same for the bills of the whole table due on `cellDate`: what a redraw
// of one cell after a change, and today's box, use.
void listCellBills(TextConsole& console, const BillTable& table, const CalendarDate& cellDate,
                   int labelRow, int labelColumn, const CalendarDate& today);

// The table row of the bill that the cell of `cellDate` shows on its bill
// row `row` (1 to 3 below the label) once listed, the last written there;
// -1 for a row the listing leaves as it was.
int billDrawnOnRow(const BillTable& table, const CalendarDate& cellDate, int row,
                   const CalendarDate& today);

}  // namespace duemark
