#include "dates/day_slots.h"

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

CalendarDate dateOfSlot(DaySlot slot) {
  int days = slot % kDaysIn4Years;
  int year = kFirstYear + slot / kDaysIn4Years * 4;
  // The first year of four has 366 days, the other three 365.
  if (days >= 366) {
    days -= 366;
    year += 1 + days / 365;
    days %= 365;
  }
  // A month has at most 31 days, so days / 31 names this month or one
  // before it; a save asks this of every bill.
  const int leapDay = isLeapYear(year) ? 1 : 0;
  const auto daysBefore = [leapDay](int month) {
    return kDaysBeforeMonth[month] + (month > 2 ? leapDay : 0);
  };
  int month = days / 31 + 1;
  while (month < 12 && days >= daysBefore(month + 1)) ++month;
  return CalendarDate{month, days - daysBefore(month) + 1, year};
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
