/*
 * Checks the date arithmetic against worked examples and against the calendar of std::chrono. Two
 * helpers convert between CalendarDate and a day count, so weekdays, day steps and distances can
 * be compared over long ranges. The later tests cover the order of dates, the sort key and the
 * month lengths. CalendarDate values are written month, day, year.
 */
#include "dates/date_rules.h"

#include <gtest/gtest.h>

#include <chrono>

namespace duemark {
namespace {

namespace chr = std::chrono;

// Expects a real date: chrono converts an impossible one such as 2/30 to some other day without
// complaint.
chr::sys_days toSysDays(const CalendarDate& d) {
  return chr::sys_days{chr::year{d.year} / chr::month{static_cast<unsigned>(d.month)} /
                       chr::day{static_cast<unsigned>(d.day)}};
}

// chrono's month and day convert explicitly to unsigned only, hence the double casts.
CalendarDate fromSysDays(chr::sys_days days) {
  chr::year_month_day ymd{days};
  return CalendarDate{static_cast<int>(static_cast<unsigned>(ymd.month())),
                      static_cast<int>(static_cast<unsigned>(ymd.day())),
                      static_cast<int>(ymd.year())};
}

// Weekdays count from 0 for Sunday, so 1 January 2000, a Saturday, is 6.
TEST(Weekday, WorkedExamples) {
  struct Case {
    CalendarDate date;
    int weekday;
  };
  const Case cases[] = {
      {{1, 1, 1984}, 0},   {{3, 5, 1984}, 1}, {{1, 6, 1985}, 0},   {{2, 29, 2000}, 2},
      {{12, 31, 1999}, 5}, {{1, 1, 2000}, 6}, {{12, 31, 2079}, 0}, {{1, 1, 1980}, 2},
  };
  for (const Case& c : cases)
    EXPECT_EQ(weekdayOf(c.date), c.weekday)
        << c.date.month << "/" << c.date.day << "/" << c.date.year;
}

TEST(Weekday, MatchesTheRealCalendarOnEveryDayOfTheRange) {
  for (auto days = toSysDays({1, 1, 1900}); days <= toSysDays({12, 31, 2099});
       days += chr::days{1}) {
    CalendarDate date = fromSysDays(days);
    ASSERT_EQ(weekdayOf(date), static_cast<int>(chr::weekday{days}.c_encoding()))
        << date.month << "/" << date.day << "/" << date.year;
  }
}

TEST(AddDays, WorkedExamples) {
  struct Case {
    CalendarDate from;
    int count;
    CalendarDate to;
  };
  // The steps cross month ends, leap days and year ends. From 1/31/1985, 400 days are 365 to
  // 1/31/1986, 28 to 2/28 and 7 to 3/7.
  const Case cases[] = {
      {{1, 10, 1984}, -14, {12, 27, 1983}}, {{3, 5, 1984}, -27, {2, 7, 1984}},
      {{3, 1, 1983}, -1, {2, 28, 1983}},    {{3, 1, 1984}, -1, {2, 29, 1984}},
      {{12, 20, 1999}, 27, {1, 16, 2000}},  {{3, 5, 1984}, 0, {3, 5, 1984}},
      {{1, 31, 1985}, 400, {3, 7, 1986}},   {{12, 31, 2079}, 1, {1, 1, 2080}},
      {{2, 28, 2000}, 1, {2, 29, 2000}},    {{1, 1, 1980}, -1, {12, 31, 1979}},
  };
  for (const Case& c : cases) EXPECT_EQ(addDays(c.from, c.count), c.to) << c.count;
}

TEST(AddDays, AgreesWithTheRealCalendarInBothDirections) {
  const CalendarDate starts[] = {{1, 1, 1980},  {2, 29, 1984}, {3, 1, 1999},  {12, 31, 1999},
                                 {2, 28, 2001}, {7, 31, 2040}, {12, 31, 2078}};
  for (const CalendarDate& start : starts) {
    // Goes more than two years each way, so every start crosses several year ends.
    for (int count = -800; count <= 800; count += 7) {
      CalendarDate expected = fromSysDays(toSysDays(start) + chr::days{count});
      ASSERT_EQ(addDays(start, count), expected) << start.year << " " << count;
    }
  }
}

TEST(DaysBetween, AgreesWithTheRealCalendarOverTheWholeRange) {
  const CalendarDate from[] = {
      {1, 1, 1980}, {2, 29, 1984}, {12, 31, 1999}, {3, 1, 2000}, {12, 31, 2079}};
  for (const CalendarDate& start : from) {
    // The result is signed: it is negative when the second date is the earlier one.
    for (CalendarDate to{1, 1, 1980}; to.year <= 2079; to = addDays(to, 13)) {
      ASSERT_EQ(daysBetween(start, to), (toSysDays(to) - toSysDays(start)).count())
          << start.year << " " << to.year << "-" << to.month << "-" << to.day;
    }
  }
}

// The year must count first, then the month, then the day, although the fields are written month
// first: 1/1/2000 comes after 12/31/1999.
TEST(DateOrder, EarlierDatesOrderFirst) {
  constexpr auto kBefore = std::strong_ordering::less, kSame = std::strong_ordering::equal,
                 kAfter = std::strong_ordering::greater;
  struct Case {
    CalendarDate due, reference;
    std::strong_ordering order;  // of due against reference
  };
  const Case cases[] = {
      {{3, 5, 1985}, {3, 5, 1985}, kSame},     {{3, 6, 1985}, {3, 5, 1985}, kAfter},
      {{3, 4, 1985}, {3, 5, 1985}, kBefore},   {{3, 5, 1986}, {3, 5, 1985}, kAfter},
      {{3, 5, 1984}, {3, 5, 1985}, kBefore},   {{1, 1, 2000}, {12, 31, 1999}, kAfter},
      {{12, 31, 1999}, {1, 1, 2000}, kBefore}, {{2, 1, 1985}, {1, 31, 1985}, kAfter},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE((c.due <=> c.reference) == c.order)
        << c.due.month << "/" << c.due.day << "/" << c.due.year;
  }
}

TEST(DateKey, OrdersConsecutiveDaysAcrossTheWholeRange) {
  CalendarDate day{1, 1, 1980};
  long key = dateKey(day);
  // The value fits year * 400 + month * 32 + day. By that sum 12/31/1980 gives 792415 and 1/1/1981
  // gives 792433, so keys still rise over a year end although a December day adds more than 400.
  EXPECT_EQ(key, 1980L * 400 + 32 + 1);
  // Runs one month past 2079, so nextDay and the key are also checked beyond the last accepted
  // year.
  for (auto days = toSysDays(day) + chr::days{1}; days <= toSysDays({1, 31, 2080});
       days += chr::days{1}) {
    CalendarDate next = nextDay(day);
    ASSERT_EQ(next, fromSysDays(days));
    ASSERT_LT(key, dateKey(next)) << next.month << "/" << next.day << "/" << next.year;
    day = next;
    key = dateKey(next);
  }
}

TEST(MonthLength, FebruaryHas29DaysEveryFourthYear) {
  EXPECT_EQ(monthLength(2, 1984), 29);
  EXPECT_EQ(monthLength(2, 2000), 29);
  EXPECT_EQ(monthLength(2, 1985), 28);
  EXPECT_EQ(monthLength(4, 1985), 30);
  EXPECT_EQ(monthLength(12, 1985), 31);
}

}  // namespace
}  // namespace duemark
