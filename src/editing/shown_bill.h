#pragma once
// A bill as a day cell shows it. The cell's pictures drop what they have no
// room for (a fourth letter of the name code, a third decimal), and reading
// the line back keeps only the name's letters and the amount's digits and
// points. So the screen may say other than the table holds, and a bill is
// also found by what its line shows.

#include <string>
#include <string_view>

#include "dates/calendar_date.h"
#include "ledger/bill_table.h"

namespace duemark {

struct ShownBill {
  std::string name;
  float amount = 0;
  friend bool operator==(const ShownBill&, const ShownBill&) = default;
};

// A bill line read back from its ten columns: the letters among the name
// code's three, the number that the digits and points among the amount's
// seven make.
ShownBill readShownBill(std::string_view lineColumns);

// The name code as the bill's cell shows it: its first three characters.
std::string cellName(const Bill& bill);

// The unpaid bill that the cell of `cellDate` draws on its bill row `row`
// (1 to 3 below the label), when that line reads back as `shown`; -1 when
// the row shows no bill of that day or other text. The read-back alone
// would not do: an amount of $1000 or more keeps only some of its digits in
// the seven columns, so another bill of the day may read back alike.
int findDrawnBill(const BillTable& table, const CalendarDate& cellDate, int row,
                  const CalendarDate& today, const ShownBill& shown);

// The bill meant by a name code and amount typed in keyboard mode:
//   1. the first row, in table order, with exactly this name and amount;
//   2. failing that, the first unpaid row whose line, drawn as a cell draws
//      it, reads back as this name and amount. Below $1000 that is a bill
//      whose first three characters, less all but the letters, are this
//      name, and whose amount rounds to these cents.
// -1 when neither finds one.
int findShownBill(const BillTable& table, std::string_view name, float amount);

}  // namespace duemark
