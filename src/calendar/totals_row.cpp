#include "calendar/totals_row.h"

#include <algorithm>
#include <string>

#include "console/number_format.h"
#include "ledger/totals.h"

namespace duemark {

namespace {

constexpr int kTotalsRow = 25;
constexpr int kTotalColumn = 2;
constexpr int kLastTotalColumn = 29;     // the mode's status text starts in column 30
constexpr int kFirstPastDueColumn = 52;  // the status text ends in column 51
constexpr int kPastDueColumn = 60;
constexpr int kLastPastDueColumn = 79;  // column 80 would scroll the screen

void blank(TextConsole& console, int first, int last) {
  if (first > last) return;
  console.moveTo(kTotalsRow, first);
  console.write(std::string(static_cast<std::size_t>(last - first + 1), ' '));
}

// Writes `text` from `column` if it fits before `lastColumn`, else as far
// left as needed (not before `firstColumn`), and blanks the rest of the
// columns from `firstColumn` to `lastColumn`, where a longer figure shown
// earlier may have stood.
void writeWithin(TextConsole& console, const std::string& text, int column, int firstColumn,
                 int lastColumn) {
  const int length = static_cast<int>(text.size());
  const int start = std::max(firstColumn, std::min(column, lastColumn + 1 - length));
  const int end = std::min(lastColumn, start + length - 1);
  blank(console, firstColumn, start - 1);
  console.moveTo(kTotalsRow, start);
  console.write(std::string_view(text).substr(0, static_cast<std::size_t>(end - start + 1)));
  blank(console, end + 1, lastColumn);
}

}  // namespace

void showTotals(TextConsole& console, const BillTable& table, const CalendarDate& today) {
  const Totals totals = computeTotals(table, today);
  console.setColor(7);
  writeWithin(console, "TOTAL DUE: " + formatUsing(totals.totalDue, kTotalPicture), kTotalColumn,
              kTotalColumn, kLastTotalColumn);
  writeWithin(console, "PAST DUE: " + formatUsing(totals.pastDue, kTotalPicture), kPastDueColumn,
              kFirstPastDueColumn, kLastPastDueColumn);
}

}  // namespace duemark
