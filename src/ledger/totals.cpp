#include "ledger/totals.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <string>

#include "console/number_format.h"

namespace duemark {

namespace {

// Half a unit of the seventh significant digit, in cents, for the amounts
// from 2^b to 2^(b+1) (the smaller where a power of ten lies among them),
// up to $99999.99.
constexpr double kHalfSeventhDigit[] = {0.5e-4, 0.5e-4, 0.5e-4, 0.5e-4, 0.5e-3, 0.5e-3,
                                        0.5e-3, 0.5e-2, 0.5e-2, 0.5e-2, 0.05,   0.05,
                                        0.05,   0.05,   0.5,    0.5,    0.5};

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

void AmountSum::add(float amount) {
  if (!(amount < std::numeric_limits<float>::infinity())) {
    infinite_ = true;
    return;
  }
  // Most amounts are whole cents from $1 to $99999.99, whose seven digits
  // end at the cent or below it. Where the float lies nearer a whole cent
  // than half a unit of its seventh digit, that cent is those digits. The
  // float times 100 is exact in a double, and so are the half added and
  // its distance to the cent.
  std::uint32_t bits = 0;
  std::memcpy(&bits, &amount, sizeof bits);
  const std::uint32_t binade = (bits >> 23) - 127;  // 2^binade <= amount < 2^(binade + 1)
  if (binade < std::size(kHalfSeventhDigit) && amount < 1e5f) {
    const double cents = static_cast<double>(amount) * 100;
    const auto whole = static_cast<std::int64_t>(cents + 0.5);
    if (std::fabs(cents - static_cast<double>(whole)) < kHalfSeventhDigit[binade]) {
      places_[-2 - kLowestPlace] += whole;
      return;
    }
  }
  const SignificantDigits d = significantDigits(amount);
  places_[d.exponent - kLowestPlace] += d.digits;
}

double AmountSum::roundedToCents() const {
  if (infinite_) return std::numeric_limits<double>::infinity();
  // The sum as one decimal digit a place, carried upward; the places above
  // the highest hold the carry's digits.
  constexpr int kCents = -2 - kLowestPlace;  // the index of 10^-2
  std::int64_t carry = 0;
  int digitBelowCents = 0;
  double cents = 0;
  double weight = 1;  // of the place at hand, in cents
  for (int i = 0; i < static_cast<int>(std::size(places_)) || carry != 0; ++i) {
    const std::int64_t here = carry + (i < static_cast<int>(std::size(places_)) ? places_[i] : 0);
    const auto digit = static_cast<int>(here % 10);
    carry = here / 10;
    if (i == kCents - 1) digitBelowCents = digit;
    if (i < kCents) continue;
    cents += digit * weight;
    weight *= 10;
  }
  // What lies below the cent is at least half of one exactly when its
  // first digit is 5 or more.
  if (digitBelowCents >= 5) cents += 1;
  return cents / 100;
}

Totals computeTotals(const BillTable& table, const CalendarDate& today) {
  AmountSum totalDue, pastDue;
  const PastDueTest isPastDue(today);
  for (const Bill& bill : table.rows) {
    if (!(bill.amount > 0)) continue;  // paid, zero or the empty row
    totalDue.add(bill.amount);
    if (isPastDue(bill)) pastDue.add(bill.amount);
  }
  return {totalDue.roundedToCents(), pastDue.roundedToCents()};
}

void showTotals(TextConsole& console, const BillTable& table, const CalendarDate& today) {
  const Totals totals = computeTotals(table, today);
  console.setColor(7);
  writeWithin(console, "TOTAL DUE: " + formatUsing(totals.totalDue, kTotalPicture), kTotalColumn,
              kTotalColumn, kLastTotalColumn);
  writeWithin(console, "PAST DUE: " + formatUsing(totals.pastDue, kTotalPicture), kPastDueColumn,
              kFirstPastDueColumn, kLastPastDueColumn);
}

}  // namespace duemark
