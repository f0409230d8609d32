#pragma once
// The two totals on row 25: everything outstanding, and what is due on or
// before today.

#include <cstdint>

#include "console/text_console.h"
#include "dates/calendar_date.h"
#include "ledger/bill_table.h"

namespace duemark {

// A sum of amounts taken as the data file writes them: each stored float
// as the seven significant digits of its text, exact, added as a whole
// number of its last digit's place. Nothing is lost to a float's binary
// digits or to the order of the rows: 22 bills of 9999.99 are 219999.78,
// though each float is 9999.990234375.
class AmountSum {
 public:
  // A positive amount; an infinite one makes the sum infinite.
  void add(float amount);
  // The exact sum rounded once to the cent, a half cent up: a whole number
  // of cents over 100, the double nearest it (exact in cents to 2^53 of
  // them, far beyond any figure shown in full).
  double roundedToCents() const;

 private:
  // The digits added at each place, 10^kLowestPlace first: every float's
  // last digit lies within, and no place overflows before 10^11 rows.
  static constexpr int kLowestPlace = -51;
  static constexpr int kHighestPlace = 32;
  std::int64_t places_[kHighestPlace - kLowestPlace + 1] = {};
  bool infinite_ = false;
};

// The two totals, each the exact sum of the amounts as written, rounded
// once (see AmountSum): the title screen, the pages and the reports all
// show these figures.
struct Totals {
  double totalDue = 0;
  double pastDue = 0;
};

Totals computeTotals(const BillTable& table, const CalendarDate& today);
void showTotals(TextConsole& console, const BillTable& table, const CalendarDate& today);

}  // namespace duemark
