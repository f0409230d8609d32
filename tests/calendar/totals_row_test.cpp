/*
 * Checks the two sums that showTotals writes on row 25: the total due, and the part whose date has
 * already passed on the day given. Each test makes a BillTable, from ledger bytes or with tableOf,
 * calls showTotals on a Rig's console and reads the characters back with textAt. Screen fills the
 * other rows and the middle of row 25 first, so that scrolling or overwriting shows up as changed
 * text.
 */
#include "calendar/totals_row.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "ledger/data_file.h"
#include "support/bill_rows.h"
#include "support/harness.h"
#include "support/load_checks.h"

namespace duemark {
namespace {

using test::Rig;
using test::rowText;
using test::tableOf;
using test::textAt;

const CalendarDate kToday{3, 5, 1985};

TEST(ShowTotals, AHundredAndTwoBillsAddUpToTheCent) {
  // Their amounts add up to exactly 55810.63; a single-precision sum shows 55810.65.
  std::ifstream in(std::string(DUEMARK_TEST_DATA) + "/ledger_102.dta", std::ios::binary);
  // Stream-buffer iterators copy every byte, where formatted reading would skip whitespace. A file
  // that does not open gives an empty string, and the row count below then stops the test.
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const BillTable table = test::loadBytes(bytes);
  ASSERT_EQ(table.rows.size(), 102u);
  Rig rig;
  showTotals(rig.console, table, CalendarDate{3, 31, 2026});
  EXPECT_EQ(textAt(rig.console, 25, 2, 21), "TOTAL DUE: $55810.63");
  EXPECT_EQ(textAt(rig.console, 25, 60, 78), "PAST DUE: $55810.63");
  // Only the day changes, so the total stays while past due falls by 27653.55, the bills not yet
  // past on 14 March.
  showTotals(rig.console, table, CalendarDate{3, 14, 2026});
  EXPECT_EQ(textAt(rig.console, 25, 2, 21), "TOTAL DUE: $55810.63");
  EXPECT_EQ(textAt(rig.console, 25, 60, 78), "PAST DUE: $28157.08");
}

struct Screen {
  Rig rig;
  Screen() {
    rig.console.setColor(7, 1);
    rig.console.clearScreen();
    for (int row = 1; row <= 24; ++row) {
      rig.console.moveTo(row, 1);
      rig.console.write("row " + std::to_string(row));
    }
    rig.console.moveTo(25, 30);
    rig.console.write("   CURSOR EDIT MODE   ");
    // Leaving colour 6 active means the later checks for 7 pass only if showTotals sets the colour
    // itself.
    rig.console.setColor(6);
  }
  // Each row holds its own number, so a scroll by even one row changes this text.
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
  for (int column : {2, 12, 13, 21, 60, 69, 70, 78})
    EXPECT_EQ(test::foregroundAt(s.rig.console, 25, column), 7) << column;
  // 23 is 1 * 16 + 7: the background 1 set by Screen is kept under foreground 7.
  EXPECT_EQ(s.rig.console.currentAttribute(), 23) << "the colour is left at 7";
}

TEST(ShowTotals, NoOutstandingBillShowsZeroDollars) {
  Screen s;
  showTotals(s.rig.console, BillTable{}, kToday);
  EXPECT_EQ(textAt(s.rig.console, 25, 2, 21), "TOTAL DUE:     $0.00");
  EXPECT_EQ(textAt(s.rig.console, 25, 60, 78), "PAST DUE:     $0.00");
}

TEST(ShowTotals, LargeFiguresStayWithinTheRowAndNeverScroll) {
  Screen s;
  const std::string before = s.rows1to24();
  BillTable big = tableOf({{"A", 100000, 3, 1, 1985}, {"B", 900000, 3, 9, 1985}});
  showTotals(s.rig.console, big, kToday);
  EXPECT_EQ(s.rows1to24(), before) << "rows 1 to 24 did not move";
  EXPECT_EQ(textAt(s.rig.console, 25, 2, 24), "TOTAL DUE: %$1000000.00");
  EXPECT_EQ(textAt(s.rig.console, 25, 30, 51), "   CURSOR EDIT MODE   ");
  // At column 60 these 21 characters would reach column 80, so the text starts at 59 and ends at
  // 79.
  EXPECT_EQ(textAt(s.rig.console, 25, 59, 80), "PAST DUE: %$100000.00 ");
  EXPECT_EQ(s.rig.console.attributeAt(25, 80), 23) << "column 80 not written";

  // Smaller figures afterwards leave nothing of the longer ones behind.
  big.rows[1].amount = -900000;
  // The negative amount does not count: with 5 and -900000 the total reads $5.00, not -899995.00.
  big.rows[0].amount = 5;
  showTotals(s.rig.console, big, kToday);
  EXPECT_EQ(textAt(s.rig.console, 25, 1, 29), " TOTAL DUE:     $5.00        ");
  EXPECT_EQ(textAt(s.rig.console, 25, 52, 80), "        PAST DUE:     $5.00  ");
  EXPECT_EQ(s.rows1to24(), before);
}

TEST(ShowTotals, EvenTheWidestFigureKeepsClearOfTheStatusText) {
  Screen s;
  const std::string before = s.rows1to24();
  // The two large amounts add up to 6e38, beyond the largest float of about 3.4e38.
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
