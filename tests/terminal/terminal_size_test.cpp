/*
 * Checks which part of a 25 by 80 screen a terminal window shows, both while running and at exit,
 * where the second number of a WindowView counts the rows hidden at the top.
 */
#include "terminal/terminal_size.h"

#include <gtest/gtest.h>

namespace duemark {
namespace {

TEST(WindowView, TwentyFourRowsHideRowOneAndSmallerDoesNotFit) {
  struct Case {
    int rows, columns;
    WindowView view;
  };
  const Case cases[] = {
      {25, 80, {true, 0}},  {30, 120, {true, 0}}, {24, 80, {true, 1}},  {24, 100, {true, 1}},
      {23, 80, {false, 0}}, {24, 79, {false, 0}}, {25, 79, {false, 0}}, {0, 0, {false, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(viewFor(c.rows, c.columns), c.view) << c.columns << "x" << c.rows;
  }
}

TEST(WindowView, AtTheEndRowOneComesBackWhenRowTwentyFiveIsBlank) {
  ScreenCells cells{};
  EXPECT_EQ(rowsInUse(cells), 0);
  cells[0].code = '>';  // ">END DUEMARK" on row 1
  EXPECT_EQ(rowsInUse(cells), 1);
  EXPECT_EQ(viewAtExit({true, 1}, cells), (WindowView{true, 0}));
  EXPECT_EQ(viewAtExit({true, 0}, cells), (WindowView{true, 0}));
  // Cells are stored row by row, 80 to a row, so this is row 25, column 32; a view that hides row
  // one must then stay as it is.
  cells[24 * 80 + 31].code = 'S';  // the title screen's "SELECT:" on row 25
  EXPECT_EQ(rowsInUse(cells), 25);
  EXPECT_EQ(viewAtExit({true, 1}, cells), (WindowView{true, 1}));
  EXPECT_EQ(viewAtExit({false, 0}, cells), (WindowView{false, 0}));
}

}  // namespace
}  // namespace duemark
