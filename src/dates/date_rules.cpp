#include "dates/date_rules.h"

#include "console/number_format.h"
#include "dates/day_slots.h"

namespace duemark {

namespace {
bool isMonth(int month) { return month >= 1 && month <= 12; }
}  // namespace

int monthLength(int month, int year) {
  if (!isMonth(month)) return 0;
  if (month == 2 && isLeapYear(year)) return 29;
  return monthLengths[static_cast<std::size_t>(month)];
}

bool isRealDate(const CalendarDate& date) {
  return isMonth(date.month) && date.year >= kFirstYear && date.year <= kLastYear &&
         date.day >= 1 && date.day <= monthLength(date.month, date.year);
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

int daysBetween(const CalendarDate& from, const CalendarDate& to) {
  return dayNumberOf(to) - dayNumberOf(from);
}

}  // namespace duemark
