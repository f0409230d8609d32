/*
 * Checks computeTotals, which adds up a bill table into a total due and a past due figure for a
 * given date, and showTotals, which writes both figures on row 25 of a console. The arithmetic
 * tests build tables in memory and compare sums or their formatted text. The screen tests prepare
 * a console, call showTotals and read characters and colours back by row and column. Amounts of
 * zero or less add to neither figure.
 */
#include "ledger/totals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

#include "console/number_format.h"
#include "ledger/data_file.h"
#include "support/bill_rows.h"
#include "support/harness.h"

namespace duemark {
namespace {

using test::Rig;
using test::rowText;
using test::tableOf;
using test::textAt;

// Month, day, year: 5 March 1985. The date is passed in, so the results do not depend on the
// clock.
const CalendarDate kToday{3, 5, 1985};

TEST(Totals, PastDueMeansOnOrBeforeToday) {
  struct Case {
    const char* what;
    std::vector<Bill> rows;
    // Expected sums are compared exactly. That works because values such as 30.25 and 10.25 have
    // an exact binary form.
    float total, pastDue;
  };
  // Today's key is 1985 * 400 + 3 * 32 + 5 = 794101. In "no real date", 13-1-1985 gives 794417,
  // later than today, while 2-29-1985 gives 794093 and counts, so past due is 4 + 1 = 5. A
  // two-digit year gives a tiny key and is past due. A key that is not a number compares false
  // with today, so its bill adds to the total alone.
  const Case cases[] = {
      {"no bills", {Bill{}}, 0, 0},
      {"due tomorrow", {{"A", 10, 3, 6, 1985}}, 10, 0},
      {"due today", {{"A", 10, 3, 5, 1985}}, 10, 10},
      {"due last year", {{"A", 10, 12, 31, 1984}}, 10, 10},
      {"due next year", {{"A", 10, 1, 1, 1986}}, 10, 0},
      {"paid and zero",
       {{"A", -10, 3, 1, 1985}, {"B", 0, 3, 1, 1985}, {"C", 2.5f, 3, 1, 1985}},
       2.5f,
       2.5f},
      // No real date: ordered by its key, year * 400 + month * 32 + day, as
      // every date is; 2-37-1985 has the key of today.
      {"no real date",
       {{"A", 10, 13, 1, 1985}, {"B", 4, 2, 29, 1985}, {"C", 1, 3, 1, 1979}},
       15,
       5},
      {"no real date, today's key", {{"A", 2, 2, 37, 1985}, {"B", 3, 2, 38, 1985}}, 5, 2},
      {"no real date, two-digit year", {{"A", 6, 3, 6, 85}}, 6, 6},
      {"no real date, a fraction", {{"A", 1, 3, 5.5f, 1985}, {"B", 2, 3, 4.5f, 1985}}, 3, 2},
      {"no real date, not a number", {{"A", 7, NAN, 1, 1985}, {"B", 1, 3, 1, NAN}}, 8, 0},
      {"mixed",
       {{"A", 10, 3, 4, 1985}, {"B", 20, 3, 6, 1985}, {"C", 0.25f, 3, 5, 1985}},
       30.25f,
       10.25f},
  };
  for (const Case& c : cases) {
    Totals totals = computeTotals(tableOf(c.rows), kToday);
    EXPECT_EQ(totals.totalDue, c.total) << c.what;
    EXPECT_EQ(totals.pastDue, c.pastDue) << c.what;
  }
}

TEST(Totals, AreRightToTheCentHoweverManyBills) {
  // Three times 9999999 is 29999997, which single precision cannot hold.
  Totals totals = computeTotals(
      tableOf({{"A", 9999999, 1, 1, 1985}, {"B", 9999999, 1, 1, 1985}, {"C", 9999999, 1, 1, 1985}}),
      kToday);
  // Between 2^24 and 2^25 single precision steps by 2, so an odd sum like this one needs a wider
  // type.
  EXPECT_EQ(totals.totalDue, 29999997.0);
  EXPECT_EQ(totals.pastDue, 29999997.0);
  // 2^24 has eight digits: the file holds it as 1.677722E+07, and the next
  // start reads 16777220. The totals add what the file says.
  totals = computeTotals(
      tableOf({{"A", 16777216.0f, 1, 1, 1985}, {"B", 1, 1, 1, 1985}, {"C", 1, 1, 1, 1985}}),
      kToday);
  // 16777220 + 1 + 1. Adding the float itself, 16777216, would give 16777218 and disagree with the
  // totals after a reload.
  EXPECT_EQ(totals.totalDue, 16777222.0);
  EXPECT_EQ(totals.pastDue, 16777222.0);
}

TEST(Totals, AddTheStoredAmountsAndRoundTheSumOnce) {
  struct Case {
    float amount;
    int count;
    // The figure as kTotalPicture prints it: padded on the left to nine characters, or with a % in
    // front when it needs more.
    const char* shown;
  };
  // What is added is the decimal the file would hold, not the binary value. 22 x 9999.99 is
  // 219999.78, while 22 x 9999.990234375 is 219999.785 and would round up to .79. Likewise 3 x
  // 123456.7 gives .10, where the binary value would give .11.
  const Case cases[] = {
      {12.345f, 2, "   $24.69"},                                // not twice $12.35
      {0.333f, 3, "    $1.00"},                                 // not three times $0.33
      {999.99f, 100, "$99999.00"},   {0.125f, 1, "    $0.13"},  // an exact half rounds up
      {0.004f, 3, "    $0.01"},                                 // not three times $0.00
      {0.01f, 1000, "   $10.00"},     // stored a little below, a thousand times
      {9999.99f, 22, "%$219999.78"},  // each stored as 9999.990234375
      {9999.99f, 10, "$99999.90"},   {0.07f, 100000, " $7000.00"},  // 0.07 is stored a little above
      {1.005f, 1, "    $1.01"},      // written 1.005: a half cent, up
      {0.00001f, 500, "    $0.01"},  // half a cent in all
      {0.00001f, 499, "    $0.00"},  {1e-30f, 1, "    $0.00"},
      {123456.7f, 3, "%$370370.10"},  // 123456.703125 each
  };
  for (const Case& c : cases) {
    BillTable table;
    // The due date lies before kToday, so total and past due are equal and one expected text
    // serves for both.
    for (int i = 0; i < c.count; ++i) table.rows.push_back(Bill{"A", c.amount, 3, 1, 1985});
    const Totals totals = computeTotals(table, kToday);
    EXPECT_EQ(formatUsing(totals.totalDue, kTotalPicture), c.shown) << c.count << " x " << c.amount;
    EXPECT_EQ(formatUsing(totals.pastDue, kTotalPicture), c.shown) << c.count << " x " << c.amount;
  }
}

TEST(ShowTotals, AHundredAndTwoBillsAddUpToTheCent) {
  // Their amounts add up to exactly 55810.63; a single-precision sum shows 55810.65.
  std::ifstream in(std::string(DUEMARK_TEST_DATA) + "/ledger_102.dta", std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const BillTable table = loadBills(bytes);
  // A file that did not open reads as an empty string. Stopping here tells a missing data file
  // apart from a wrong sum.
  ASSERT_EQ(table.rows.size(), 102u);
  Rig rig;
  showTotals(rig.console, table, CalendarDate{3, 31, 2026});
  EXPECT_EQ(textAt(rig.console, 25, 2, 21), "TOTAL DUE: $55810.63");
  EXPECT_EQ(textAt(rig.console, 25, 60, 78), "PAST DUE: $55810.63");
  // The same table on an earlier day: the total stays, and past due drops by 27653.55, the bills
  // due from 15 to 31 March.
  showTotals(rig.console, table, CalendarDate{3, 14, 2026});
  EXPECT_EQ(textAt(rig.console, 25, 2, 21), "TOTAL DUE: $55810.63");
  EXPECT_EQ(textAt(rig.console, 25, 60, 78), "PAST DUE: $28157.08");
}

// A console in the state showTotals meets in these tests: labelled rows 1 to 24, and a status text
// in columns 30 to 51 of row 25 that must survive.
struct Screen {
  Rig rig;
  Screen() {
    // Foreground 7 on background 1 makes attribute 1 * 16 + 7 = 23, the value the tests look for
    // later.
    rig.console.setColor(7, 1);
    rig.console.clearScreen();
    // Every row gets its own text, so scrolling by even one line changes what rows1to24 returns.
    for (int row = 1; row <= 24; ++row) {
      rig.console.moveTo(row, 1);
      rig.console.write("row " + std::to_string(row));
    }
    rig.console.moveTo(25, 30);
    rig.console.write("   CURSOR EDIT MODE   ");
    // Leaves a colour other than 7 behind, so a 7 found after the call was set by showTotals.
    rig.console.setColor(6);
  }
  std::string rows1to24() const {
    std::string text;
    for (int row = 1; row <= 24; ++row) text += rowText(rig.console, row);
    return text;
  }
};

TEST(ShowTotals, WritesBothFiguresOnRow25InColour7) {
  Screen s;
  showTotals(s.rig.console, tableOf({{"A", 1234.5f, 3, 4, 1985}, {"B", 20, 3, 6, 1985}}), kToday);
  EXPECT_EQ(textAt(s.rig.console, 25, 1, 21), " TOTAL DUE:  $1254.50");
  EXPECT_EQ(textAt(s.rig.console, 25, 30, 51), "   CURSOR EDIT MODE   ");
  EXPECT_EQ(textAt(s.rig.console, 25, 60, 80), "PAST DUE:  $1234.50  ");
  // The first and last columns of the two labels (2 to 12, 60 to 69) and of the two figures (13 to
  // 21, 70 to 78).
  for (int column : {2, 12, 13, 21, 60, 69, 70, 78})
    EXPECT_EQ(test::foregroundAt(s.rig.console, 25, column), 7) << column;
  EXPECT_EQ(s.rig.console.currentAttribute(), 23) << "the colour is left at 7";
}

TEST(ShowTotals, NoOutstandingBillShowsZeroDollars) {
  Screen s;
  showTotals(s.rig.console, BillTable{}, kToday);
  EXPECT_EQ(textAt(s.rig.console, 25, 2, 21), "TOTAL DUE:     $0.00");
  EXPECT_EQ(textAt(s.rig.console, 25, 60, 78), "PAST DUE:     $0.00");
}

// One bill is past due and one is not, and both figures outgrow the nine-character picture.
// Writing in the last column of the last row could scroll the screen, hence the comparison of rows
// 1 to 24.
TEST(ShowTotals, LargeFiguresStayWithinTheRowAndNeverScroll) {
  Screen s;
  const std::string before = s.rows1to24();
  BillTable big = tableOf({{"A", 100000, 3, 1, 1985}, {"B", 900000, 3, 9, 1985}});
  showTotals(s.rig.console, big, kToday);
  EXPECT_EQ(s.rows1to24(), before) << "rows 1 to 24 did not move";
  EXPECT_EQ(textAt(s.rig.console, 25, 2, 24), "TOTAL DUE: %$1000000.00");
  EXPECT_EQ(textAt(s.rig.console, 25, 30, 51), "   CURSOR EDIT MODE   ");
  // The figure is two characters too long for its field, so the label starts at column 59 instead
  // of 60 and the text ends at 79.
  EXPECT_EQ(textAt(s.rig.console, 25, 59, 80), "PAST DUE: %$100000.00 ");
  EXPECT_EQ(s.rig.console.attributeAt(25, 80), 23) << "column 80 not written";

  // Smaller figures afterwards leave nothing of the longer ones behind.
  big.rows[1].amount = -900000;
  // The other bill is negative now and drops out, so both figures shrink to $5.00.
  big.rows[0].amount = 5;
  showTotals(s.rig.console, big, kToday);
  // The blanks must reach column 29 here and start at 52 on the right, right up to the status text
  // on both sides.
  EXPECT_EQ(textAt(s.rig.console, 25, 1, 29), " TOTAL DUE:     $5.00        ");
  EXPECT_EQ(textAt(s.rig.console, 25, 52, 80), "        PAST DUE:     $5.00  ");
  EXPECT_EQ(s.rows1to24(), before);
}

TEST(ShowTotals, EvenTheWidestFigureKeepsClearOfTheStatusText) {
  Screen s;
  const std::string before = s.rows1to24();
  // The two large bills add up to 6e38, beyond the single-precision limit of about 3.4e38. Written
  // out in full, the figure would have 39 digits, but only columns 13 to 29 are free.
  showTotals(s.rig.console,
             tableOf({{"A", 3e38f, 3, 1, 1985}, {"B", 3e38f, 3, 1, 1985}, {"C", -1, 3, 1, 1985}}),
             kToday);
  EXPECT_EQ(textAt(s.rig.console, 25, 30, 51), "   CURSOR EDIT MODE   ");
  EXPECT_EQ(s.rows1to24(), before);
  EXPECT_EQ(textAt(s.rig.console, 25, 2, 12), "TOTAL DUE: ");
  EXPECT_EQ(s.rig.console.charAt(25, 80), ' ');
}

}  // namespace
}  // namespace duemark
