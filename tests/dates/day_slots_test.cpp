/*
 * Checks the numbering of days from 1 January 1980 as 0, and which stored month, day and year
 * values get a slot. Day numbers go on outside the slot range, below 0 and past the last slot,
 * while daySlotOf gives kNoDaySlot there.
 */
#include "dates/day_slots.h"

#include <gtest/gtest.h>

#include "dates/date_rules.h"

namespace duemark {
namespace {

// Pages may begin before 1980 and run past 2079: there too, a day's number
// is one more than the day's before it.
TEST(DayNumber, CountsEveryDayFrom1975To2085) {
  EXPECT_EQ(dayNumberOf({1, 1, 1980}), 0);
  EXPECT_EQ(dayNumberOf({12, 31, kLastYear}), static_cast<int>(kDaySlots) - 1);
  CalendarDate day{1, 1, 1975};
  int number = dayNumberOf(day);
  // The five years 1975 to 1979 come before day 0, which makes -1826.
  EXPECT_EQ(number, -(5 * 365 + 1));  // 1976 was a leap year
  while (day < CalendarDate{12, 31, 2085}) {
    day = nextDay(day);
    ASSERT_EQ(dayNumberOf(day), ++number) << day.month << "-" << day.day << "-" << day.year;
  }
}

TEST(DaySlot, StoredNumbersHaveOneOnlyWhenTheyFormARealDate) {
  struct Case {
    float month, day, year;
    DaySlot slot;
  };
  // Comparisons with NaN are false, so a check written only as "too small or too large" would let
  // it through.
  const float nan = __builtin_nanf("");
  const Case cases[] = {
      {1, 1, 1980, 0},
      {3, 1, 1985, daySlotOf(CalendarDate{3, 1, 1985})},
      {2, 29, 2000, daySlotOf(CalendarDate{2, 29, 2000})},
      {12, 31, 2079, static_cast<DaySlot>(kDaySlots - 1)},
      {2, 29, 2025, kNoDaySlot},
      {2, 10.5f, 2026, kNoDaySlot},
      {2, 10, 26, kNoDaySlot},
      {13, 1, 2026, kNoDaySlot},
      {nan, 1, 2026, kNoDaySlot},
      {1, 1, 2080, kNoDaySlot},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(daySlotOf(c.month, c.day, c.year), c.slot)
        << c.month << "-" << c.day << "-" << c.year;
  }
}

// Fractions, short years and out-of-range parts have no slot. 3.4e38 does not fit an int, so the
// range has to be checked before any conversion.
TEST(RealDate, StoredNumbersFormARealDateOnlyInRange) {
  struct Case {
    float month, day, year;
    bool real;
  };
  const Case cases[] = {
      {3, 1, 1985, true},     {2, 29, 1984, true},    {2, 29, 1985, false},
      {12, 31, 2079, true},   {1, 1, 1980, true},     {1, 1, 1979, false},
      {1, 1, 2080, false},    {0, 1, 1985, false},    {13, 1, 1985, false},
      {1, 40, 1985, false},   {1, 0, 1985, false},    {4, 31, 1985, false},
      {2.5f, 1, 1985, false}, {3, 1.5f, 1985, false}, {3, 1, 12, false},
      {3, 1, 1985.5f, false}, {-3, 1, 1985, false},   {3.4e38f, 1, 1985, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(daySlotOf(c.month, c.day, c.year) != kNoDaySlot, c.real)
        << c.month << "/" << c.day << "/" << c.year;
}

}  // namespace
}  // namespace duemark
