#include "dates/date_rules.h"

#include "console/number_format.h"

namespace duemark {

namespace {
bool isMonth(int month) { return month >= 1 && month <= 12; }
}  // namespace

bool isLeapYear(int year) { return year % 4 == 0; }

int monthLength(int month, int year) {
  if (!isMonth(month)) return 0;
  if (month == 2 && isLeapYear(year)) return 29;
  return monthLengths[static_cast<std::size_t>(month)];
}

bool isRealDate(const CalendarDate& date) {
  return isMonth(date.month) && date.year >= kFirstYear && date.year <= kLastYear &&
         date.day >= 1 && date.day <= monthLength(date.month, date.year);
}

bool isRealDate(float month, float day, float year) {
  // Range first (NaN fails it too), so that the conversions below fit an
  // int; a number that changes on the way is not whole. Every bill is
  // checked this way, several times, so no floor() calls, and the month's
  // length only looked up past the 28th.
  if (!(month >= 1 && month <= 12 && day >= 1 && day <= 31 && year >= kFirstYear &&
        year <= kLastYear))
    return false;
  const int m = static_cast<int>(month), d = static_cast<int>(day), y = static_cast<int>(year);
  if (static_cast<float>(m) != month || static_cast<float>(d) != day ||
      static_cast<float>(y) != year)
    return false;
  return d <= 28 || d <= monthLength(m, y);
}

int weekdayOf(const CalendarDate& date) {
  // Zeller's congruence in the program's number type; January and February
  // count as months 13 and 14 of the year before. A month outside 1-12
  // would divide by zero below; no caller hands one in.
  if (!isMonth(date.month)) return 0;
  const float m = static_cast<float>(date.month);
  const float d = static_cast<float>(date.day);
  const float a = floorOf(1.0f / m + 0.6f);
  const float y = static_cast<float>(date.year) - a;
  const float n = a * 12.0f + m;
  const float c = y / 100.0f;
  const float w = floorOf((n * 13.0f + 13.0f) / 5.0f) - floorOf(c) + floorOf(y * 1.25f) +
                  floorOf(c * 0.25f) + d + (-1.0f);
  return roundToInteger(w - floorOf(w / 7.0f) * 7.0f);
}

CalendarDate addDays(const CalendarDate& date, int dayCount) {
  // Every step below needs a month length; a month outside 1-12 has none.
  if (!isMonth(date.month)) return date;
  CalendarDate cell = date;
  cell.day += dayCount;
  // One month per pass, in either direction.
  while (true) {
    const int length = monthLength(cell.month, cell.year);
    const int previous = cell.month == 1 ? 12 : cell.month - 1;
    const int previousLength = monthLength(previous, cell.year);
    if (cell.day > length) {
      cell.day -= length;
      if (++cell.month == 13) {
        cell.month = 1;
        ++cell.year;
      }
    } else if (cell.day < 1) {
      cell.day += previousLength;
      if (--cell.month == 0) {
        cell.month = 12;
        --cell.year;
      }
    }
    if (cell.day >= 1 && cell.day <= monthLength(cell.month, cell.year)) return cell;
  }
}

long dateKey(const CalendarDate& date) {
  return static_cast<long>(date.year) * 400 + date.month * 32 + date.day;
}

CalendarDate nextDay(const CalendarDate& date) { return addDays(date, 1); }

namespace {
// Days since 31 Dec 1979; 1980 is a leap year, as every fourth one after it.
int dayNumber(const CalendarDate& date) {
  const int years = date.year - kFirstYear;
  int days = years * 365 + (years + 3) / 4 + date.day;
  for (int month = 1; month < date.month; ++month) days += monthLength(month, date.year);
  return days;
}
}  // namespace

int daysBetween(const CalendarDate& from, const CalendarDate& to) {
  return dayNumber(to) - dayNumber(from);
}

}  // namespace duemark
