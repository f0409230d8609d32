/*
 * Runs repeatDates over a table of rules and start dates against one fixed set of bills. Each case
 * compares the new dates, as text, and the two counts of dates that were left out. In every case
 * the dates and both counts add up to the times asked for, plus one when the first date is
 * included.
 */
#include "ledger/repeat_dates.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace duemark {
namespace {

// Month and day carry no leading zero, so 28 February 2026 reads 2026-2-28 in the expected
// strings.
std::string texts(const std::vector<CalendarDate>& dates) {
  std::string out;
  for (const CalendarDate& d : dates)
    out += (out.empty() ? "" : " ") + std::to_string(d.year) + "-" + std::to_string(d.month) + "-" +
           std::to_string(d.day);
  return out;
}

struct RepeatCase {
  const char* what;
  const char* name;
  float amount;
  CalendarDate first;
  RepeatRule rule;
  int times;
  // When set, the first date is a candidate on top of the repeats, and it can be left out as a
  // duplicate like the others.
  bool withFirst;
  const char* dates;
  int pastLastDay, alreadyThere;
};

TEST(RepeatDates, FollowTheRuleAndLeaveOutWhatCannotBeNew) {
  BillTable table;
  table.rows = {Bill{},
                Bill{"RNT", 450, 3, 31, 2026},   // the bill repeated from 31 Jan
                Bill{"RNT", 451, 4, 30, 2026},   // another amount: no duplicate
                Bill{"rnt", 450, 4, 30, 2026},   // another name: none either
                Bill{"RNT", -450, 5, 31, 2026},  // paid: no duplicate
                Bill{"TEL", 30, 2, 14, 2079}};
  // Row 4 is the -450 bill of 31 May, so that date still counts as new in the first case.
  table.rows[4].paidThisRun = true;
  // Month steps are counted from the first date, not from the one before: 31 Jan gives 28 Feb but
  // later 31 May, and 29 Feb comes back in 2032. The last day allowed is 31 Dec 2079. The TEL case
  // meets all three outcomes: 2078 is new, 2079 is already there and 2080 is too late.
  const RepeatCase cases[] = {
      {"31 Jan monthly, the existing 31 Mar not again",
       "RNT",
       450,
       {1, 31, 2026},
       RepeatRule::Month,
       5,
       false,
       "2026-2-28 2026-4-30 2026-5-31 2026-6-30",
       0,
       1},
      {"29 Feb yearly",
       "RNT",
       450,
       {2, 29, 2028},
       RepeatRule::Year,
       5,
       false,
       "2029-2-28 2030-2-28 2031-2-28 2032-2-29 2033-2-28",
       0,
       0},
      {"30 Nov quarterly",
       "RNT",
       450,
       {11, 30, 2026},
       RepeatRule::Quarter,
       4,
       false,
       "2027-2-28 2027-5-30 2027-8-30 2027-11-30",
       0,
       0},
      {"weekly over a month and a year end",
       "RNT",
       450,
       {12, 24, 2026},
       RepeatRule::Week,
       2,
       false,
       "2026-12-31 2027-1-7",
       0,
       0},
      {"fortnightly over 29 Feb",
       "RNT",
       450,
       {2, 20, 2028},
       RepeatRule::Fortnight,
       1,
       false,
       "2028-3-5",
       0,
       0},
      {"a count past 2079",
       "RNT",
       450,
       {9, 30, 2079},
       RepeatRule::Month,
       120,
       false,
       "2079-10-30 2079-11-30 2079-12-30",
       117,
       0},
      {"weekly past 2079",
       "RNT",
       450,
       {12, 17, 2079},
       RepeatRule::Week,
       3,
       false,
       "2079-12-24 2079-12-31",
       1,
       0},
      {"the first date too",
       "RNT",
       450,
       {2, 14, 2026},
       RepeatRule::Year,
       1,
       true,
       "2026-2-14 2027-2-14",
       0,
       0},
      {"the first date already there",
       "RNT",
       450,
       {3, 31, 2026},
       RepeatRule::Month,
       1,
       true,
       "2026-4-30",
       0,
       1},
      {"a duplicate at the last day",
       "TEL",
       30,
       {2, 14, 2077},
       RepeatRule::Year,
       3,
       false,
       "2078-2-14",
       1,
       1},
  };
  for (const RepeatCase& c : cases) {
    SCOPED_TRACE(c.what);
    const RepeatDates got =
        repeatDates(table, c.name, c.amount, c.first, c.rule, c.times, c.withFirst);
    EXPECT_EQ(texts(got.dates), c.dates);
    EXPECT_EQ(got.pastLastDay, c.pastLastDay);
    EXPECT_EQ(got.alreadyThere, c.alreadyThere);
  }
}

}  // namespace
}  // namespace duemark
