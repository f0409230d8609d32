/*
 * Reads a drawn bill line back into a name and an amount, and finds the table row such a text
 * stands for. Both finders draw a candidate bill with billLineText and pass it through
 * readShownBill, so the two sides compared have lost the same characters.
 */
#include "editing/shown_bill.h"

#include <algorithm>
#include <cstddef>

#include "calendar/cell_bills.h"
#include "calendar/page_layout.h"
#include "console/number_format.h"
#include "ledger/bill_fields.h"

namespace duemark {

ShownBill readShownBill(std::string_view lineColumns) {
  ShownBill shown;
  std::string amount;
  for (std::size_t i = 0; i < lineColumns.size(); ++i) {
    const char ch = lineColumns[i];
    // Characters that don't belong are dropped without a gap, so name columns holding A1B read as
    // AB; columns past the amount's are ignored.
    if (i < kLineNameColumns) {
      if (isNameLetter(ch)) shown.name += ch;
    } else if (i < kLineNameColumns + kLineAmountColumns) {
      if (isAmountCharacter(ch)) amount += ch;
    }
  }
  shown.amount = parseNumber(amount);
  return shown;
}

std::string cellName(const Bill& bill) {
  std::string shown = formatUsing(bill.name, kNamePicture);
  shown.resize(std::min(shown.size(), bill.name.size()));  // without the padding
  return shown;
}

int findDrawnBill(const BillTable& table, const CalendarDate& cellDate, int row,
                  const CalendarDate& today, const ShownBill& shown) {
  const int drawn = billDrawnOnRow(table, cellDate, row, today);
  if (drawn < 0) return -1;
  const Bill& bill = table.rows[static_cast<std::size_t>(drawn)];
  // A paid line reads back alike, but its bill is done with.
  if (bill.amount < 0 || readShownBill(billLineText(bill)) != shown) return -1;
  return drawn;
}

int findShownBill(const BillTable& table, std::string_view name, float amount) {
  const int exact = findBill(table, name, amount);
  if (exact >= 0) return exact;
  // A bill named GASX misses the exact search for GAS, but its line shows GAS, so with a matching
  // amount it is found here.
  for (std::size_t i = 0; i < table.rows.size(); ++i) {
    const Bill& bill = table.rows[i];
    if (bill.amount < 0) continue;  // a paid bill is done with
    const ShownBill shown = readShownBill(billLineText(bill));
    if (shown.name == name && shown.amount == amount) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace duemark
