/*
 * Checks how the spot under the cursor is turned back into data: the hint and colour it gives, the
 * date of its calendar cell, and the name and amount of a bill line. Each case builds a new page,
 * sets the cursor row and half column directly, calls the reader and compares the session and
 * console. What is read comes from the drawn page, so expected values depend on its layout.
 */
#include "editing/cursor_read_back.h"

#include <gtest/gtest.h>

#include <string>

#include "page_rig.h"

namespace duemark::test {
namespace {

struct HintCase {
  const char* name;
  int row;
  float column;
  std::string hint;
  // Text attribute: foreground, plus 16 times the background, plus 128 for blinking.
  int attribute;
};

// Only an unpaid bill tells its halves apart, paid on the left and change on the right; labels,
// blank space and paid bills give the add hint on both.
TEST(CursorHint, TellsWhatTheSpotAllows) {
  const int add = 128 + 16 + 7, change = 128 + 16 + 4, paid = 128 + 16 + 3;
  const HintCase cases[] = {
      {"a label, left", 4, leftOf(3), kAddHint, add},
      {"a label, right", 9, rightOf(36), kAddHint, add},
      {"today's label, left", 14, leftOf(3), kAddHint, add},
      {"today's label, right", 14, rightOf(3), kAddHint, add},
      {"a paid bill, left", 5, leftOf(14), kAddHint, add},
      {"a paid bill, right", 5, rightOf(14), kAddHint, add},
      {"blank space", 6, leftOf(25), kAddHint, add},
      {"an outstanding bill, left", 20, leftOf(3), kPaidHint, paid},
      {"an outstanding bill, right", 20, rightOf(3), kChangeHint, change},
      {"a past-due bill, left", 15, leftOf(3), kPaidHint, paid},
      {"a past-due bill, right", 10, rightOf(3), kChangeHint, change},
  };
  for (const HintCase& c : cases) {
    PageRig page;
    page.console().moveTo(24, 44);
    // Overwrites all sixteen hint columns, so a hint left from drawing the page cannot pass for a
    // new one.
    page.console().write("################");
    page.session.cursor.cursorRow = c.row;
    page.session.cursor.cursorHalfColumn = c.column;
    readUnderCursor(page.session);
    EXPECT_EQ(textAt(page.console(), 24, 44, 59), c.hint) << c.name;
    EXPECT_EQ(page.console().attributeAt(24, 44), c.attribute) << c.name;
    // Rounds a half column up to a character column: 3.5 becomes 4, while 9 stays 9.
    const int column = static_cast<int>(c.column + 0.5f);
    EXPECT_EQ(page.session.cursor.cursorColor, foregroundAt(page.console(), c.row, column))
        << c.name;
  }
}

struct DateCase {
  int row;
  float column;
  CalendarDate date;
};

TEST(ReadCellDate, ReadsTheLabelOfTheCellFromAnySpotInIt) {
  const DateCase cases[] = {
      {4, leftOf(3), {2, 19, 1985}},   {7, rightOf(3), {2, 19, 1985}},
      {9, leftOf(36), {3, 1, 1985}},   {11, rightOf(36), {3, 1, 1985}},  // nine characters
      {14, leftOf(3), {3, 5, 1985}},   {22, rightOf(69), {3, 18, 1985}},
      {17, rightOf(25), {3, 7, 1985}},
  };
  for (const DateCase& c : cases) {
    PageRig page;
    page.session.cursor.cursorRow = c.row;
    page.session.cursor.cursorHalfColumn = c.column;
    ASSERT_TRUE(readCellDate(page.session)) << c.row << "," << c.column;
    EXPECT_EQ(page.session.workDate, c.date) << c.row << "," << c.column;
    // Integer division finds the five-row band: row 11 gives 4 + 5 * 1 = 9.
    EXPECT_EQ(page.session.labelRow, 4 + 5 * ((c.row - 4) / 5));
    // Cells are eleven columns wide: column 42 gives 39 / 11, cut to 3, hence 36.
    EXPECT_EQ(page.session.labelColumn, 3 + 11 * static_cast<int>((c.column - 3) / 11));
  }
}

TEST(ReadCellDate, RefusesALabelPastTheLastYearAndLeavesThePage) {
  PageRig page(BillTable{}, CalendarDate{12, 20, 2079});
  EditSession& s = page.session;
  s.cursor.cursorRow = 4;
  s.cursor.cursorHalfColumn = leftOf(3);
  // A successful read first puts a known date in workDate, which the refused read must leave
  // alone.
  ASSERT_TRUE(readCellDate(s));
  EXPECT_EQ(s.workDate, (CalendarDate{12, 20, 2079}));
  const ScreenCells before = page.console().cells();
  s.cursor.cursorRow = 10;  // 1 January 2080, twelve cells on
  s.cursor.cursorHalfColumn = rightOf(58);
  EXPECT_FALSE(readCellDate(s));
  EXPECT_EQ(s.workDate, (CalendarDate{12, 20, 2079}));
  EXPECT_TRUE(page.console().cells() == before);
}

TEST(ReadBillLine, TakesTheLettersAndTheDigitsAndPointsOfTheRow) {
  struct Case {
    Bill bill;
    std::string name;
    float amount;
  };
  const Case cases[] = {
      {Bill{"GAS", 12.5f, 3, 12, 1985}, "GAS", 12.5f},
      {Bill{"EL", 5, 3, 12, 1985}, "EL", 5},
      {Bill{"ABCD", 999.99f, 3, 12, 1985}, "ABC", 999.99f},
      {Bill{"BIG", 1234.56f, 3, 12, 1985}, "BIG", 1234},  // "%$1234.56": seven columns are read
  };
  for (const Case& c : cases) {
    BillTable table;
    // 12 March is 21 days after the page's first day, so its label is on row 19 and the bill on
    // row 20.
    table.rows = {c.bill};
    PageRig page(table);
    EditSession& s = page.session;
    s.cursor.cursorRow = 20;
    s.cursor.cursorHalfColumn = rightOf(3);
    ASSERT_TRUE(readCellDate(s));
    readBillLine(s);
    EXPECT_EQ(s.enteredName, c.name) << c.bill.name;
    EXPECT_EQ(s.enteredAmount, c.amount) << c.bill.name;
  }
}

}  // namespace
}  // namespace duemark::test
