#pragma once
// A bill as a day cell shows it. The cell's pictures drop what they have no
// room for (a fourth letter of the name code, a third decimal), and reading
// the line back keeps only the name's letters and the amount's digits and
// points. So the screen may say other than the table holds, and a bill is
// also found by what its line shows.

#include <optional>
#include <string>
#include <string_view>

#include "dates/calendar_date.h"
#include "ledger/bill_table.h"

namespace duemark {

struct ShownBill {
  std::string name;
  float amount = 0;
};

// A bill line read back from its ten columns: the letters among the name
// code's three, the number that the digits and points among the amount's
// seven make.
ShownBill readShownBill(std::string_view lineColumns);

// The bill meant by a name code and amount, read back from a cell whose date
// is `due`, or typed in keyboard mode (no date):
//   1. the first row, in table order, with exactly this name and amount (and
//      that due date);
//   2. failing that, the first unpaid row (due that day) whose line, drawn
//      as a cell draws it, reads back as this name and amount. Below $1000
//      that is a bill whose first three characters, less all but the
//      letters, are this name, and whose amount rounds to these cents.
// -1 when neither finds one.
int findShownBill(const BillTable& table, std::string_view name, float amount,
                  const std::optional<CalendarDate>& due);

}  // namespace duemark
