#include "dates/day_slots.h"

#include <cstdint>

#include "dates/date_rules.h"

namespace duemark {

namespace {

constexpr int kDaysIn4Years = 4 * 365 + 1;  // a leap year first, as 1980 is

// Rounds toward minus infinity, for the years before 1980.
int floorDivide(int a, int b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

}  // namespace

int dayNumberOf(const CalendarDate& date) {
  const int years = date.year - kFirstYear;
  // The leap years from 1980 before this one.
  const int leapDays = years >= 0 ? (years + 3) / 4 : floorDivide(years + 3, 4);
  const int marchOn = date.month > 2 && isLeapYear(date.year) ? 1 : 0;
  return years * 365 + leapDays + kDaysBeforeMonth[date.month] + marchOn + date.day - 1;
}

namespace {

// The month of each day of a year counted from 0, in a common year and in
// a leap year: a save asks the date of every bill.
struct MonthsOfDays {
  std::uint8_t month[2][366] = {};
};
constexpr MonthsOfDays kMonthsOfDays = [] {
  MonthsOfDays table;
  for (int leap = 0; leap < 2; ++leap) {
    for (int month = 1; month <= 12; ++month) {
      const int first = kDaysBeforeMonth[month] + (month > 2 ? leap : 0);
      const int end =
          month == 12 ? 365 + leap : kDaysBeforeMonth[month + 1] + (month >= 2 ? leap : 0);
      for (int day = first; day < end; ++day)
        table.month[leap][day] = static_cast<std::uint8_t>(month);
    }
  }
  return table;
}();

}  // namespace

CalendarDate dateOfSlot(DaySlot slot) {
  int days = slot % kDaysIn4Years;
  int year = kFirstYear + slot / kDaysIn4Years * 4;
  // The first year of four has 366 days, the other three 365.
  if (days >= 366) {
    days -= 366;
    year += 1 + days / 365;
    days %= 365;
  }
  const int leapDay = isLeapYear(year) ? 1 : 0;
  const int month = kMonthsOfDays.month[leapDay][days];
  return CalendarDate{month, days - kDaysBeforeMonth[month] - (month > 2 ? leapDay : 0) + 1, year};
}

DaySlot daySlotOf(float month, float day, float year) {
  // Range first (NaN fails it too), so that the conversions below fit an
  // int; a number that changes on the way is not whole. Every bill read
  // takes this test, so no floor() calls.
  if (!(month >= 1 && month <= 12 && day >= 1 && day <= 31 && year >= kFirstYear &&
        year <= kLastYear))
    return kNoDaySlot;
  const auto m = static_cast<std::uint32_t>(month), d = static_cast<std::uint32_t>(day),
             y = static_cast<std::uint32_t>(year);
  if (static_cast<float>(m) != month || static_cast<float>(d) != day ||
      static_cast<float>(y) != year)
    return kNoDaySlot;
  return daySlotOfWhole(m, d, y);
}

}  // namespace duemark
