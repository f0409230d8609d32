/*
 * Matches what a day cell displays, or what a user types, to a table row. Exact matches come
 * first; failing that, unpaid rows are drawn as cell lines, read back and compared, so both sides
 * have lost the same detail.
 */
#include "editing/shown_bill.h"

#include <cstddef>

#include "calendar/cell_bills.h"
#include "calendar/page_layout.h"
#include "console/number_format.h"

namespace duemark {

ShownBill readShownBill(std::string_view lineColumns) {
  ShownBill shown;
  std::string amount;
  for (std::size_t i = 0; i < lineColumns.size(); ++i) {
    const char ch = lineColumns[i];
    // Position decides what counts: "A1B" in the name columns gives "AB", and its digit never
    // reaches the amount.
    if (i < kLineNameColumns) {
      if ((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z')) shown.name += ch;
    } else if (i < kLineNameColumns + kLineAmountColumns) {
      if ((ch >= '0' && ch <= '9') || ch == '.') amount += ch;
    }
  }
  shown.amount = parseNumber(amount);
  return shown;
}

int findShownBill(const BillTable& table, std::string_view name, float amount,
                  const std::optional<CalendarDate>& due) {
  const int exact = due ? findBillOn(table, name, amount, *due) : findBill(table, name, amount);
  if (exact >= 0) return exact;
  for (std::size_t i = 0; i < table.rows.size(); ++i) {
    const Bill& bill = table.rows[i];
    // A paid line reads back alike, but its bill is done with.
    if (bill.amount < 0) continue;
    if (due && !bill.isDueOn(*due)) continue;
    // Rounding happens in the drawn text, so a stored third decimal can't block the match.
    const ShownBill shown = readShownBill(billLineText(bill));
    if (shown.name == name && shown.amount == amount) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace duemark
