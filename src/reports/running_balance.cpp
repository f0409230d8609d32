/*
 * Subtracts payments from the start through one running sum, rounds to cents when read, and notes
 * the day of a new low.
 */
#include "reports/running_balance.h"

#include <cmath>

namespace duemark {

namespace {

double inCents(double value) { return std::round(value * 100) / 100; }

}  // namespace

RunningBalance::RunningBalance(float start, const CalendarDate& today)
    : start_(start), lowest_(inCents(start)), lowestDay_(daySlotOf(today)) {}

double RunningBalance::left() const { return inCents(start_ - paid_.roundedToCents()); }

bool RunningBalance::pay(float amount, DaySlot day) {
  if (!(amount > 0)) return false;
  const bool wasAtOrAboveZero = left() >= 0;
  paid_.add(amount);
  const double now = left();
  // Strictly below, so when several bills leave the same lowest balance, the first one keeps its
  // day.
  if (now < lowest_) {
    lowest_ = now;
    lowestDay_ = day;
  }
  return wasAtOrAboveZero && now < 0;
}

}  // namespace duemark
