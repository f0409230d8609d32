#pragma once
// The money left after each bill, paid in the order a report lists them,
// from the amount the user has: its lowest point and the day of it.

#include "dates/calendar_date.h"
#include "dates/day_slots.h"
#include "ledger/totals.h"

namespace duemark {

class RunningBalance {
 public:
  // `start` as given, on `today` (the lowest point before any bill).
  RunningBalance(float start, const CalendarDate& today);
  // After the bill of `amount` due on `day` (one above 0 takes money; a
  // bill of 0 none). True when this bill took the balance below zero.
  bool pay(float amount, DaySlot day);
  // The figures, in cents rounded as the totals are.
  double left() const;
  double lowest() const { return lowest_; }
  DaySlot lowestDay() const { return lowestDay_; }
  bool belowZero() const { return lowest_ < 0; }

 private:
  double start_;
  AmountSum paid_;  // the amounts added as the totals add them
  double lowest_;
  DaySlot lowestDay_;
};

}  // namespace duemark
