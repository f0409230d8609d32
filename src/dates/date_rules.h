#pragma once
// Calendar arithmetic: every fourth year is a leap year (exact in 1980-2079),
// weekdays by Zeller's congruence, days added a month at a time.

#include "dates/calendar_date.h"

namespace duemark {

inline bool isLeapYear(int year) { return year % 4 == 0; }
int monthLength(int month, int year);  // 29 for February of a leap year
// Month 1-12, day within the month, year 1980-2079.
bool isRealDate(const CalendarDate& date);

int weekdayOf(const CalendarDate& date);  // 0 = Sunday .. 6 = Saturday
CalendarDate addDays(const CalendarDate& date, int dayCount);
// year * 400 + month * 32 + day: ordering by it is ordering by date.
long dateKey(const CalendarDate& date);
CalendarDate nextDay(const CalendarDate& date);
// Days from `from` to `to` (below 0 when `to` is earlier); both real dates.
int daysBetween(const CalendarDate& from, const CalendarDate& to);

}  // namespace duemark
