/*
 * Checks items written one after another to a byte string and to the screen. A number item is the
 * number's text plus one space in both. Only the screen has a width, so only there can an item
 * move to the next line, and it moves whole.
 */
#include "console/output_items.h"

#include <gtest/gtest.h>

#include <string>

#include "support/harness.h"

namespace duemark {
namespace {

using test::Rig;
using test::textAt;

// 450 becomes " 450 " and -3 becomes "-3 ", so the two spaces before 12.5 are one trailing space
// and one sign place.
TEST(ByteOutput, ItemsAndLineEnds) {
  std::string out;
  writeTextItem(out, "RNT,");
  writeNumberItem(out, 450);
  writeTextItem(out, ",");
  writeNumberItem(out, -3);
  writeNumberItem(out, 12.5f);
  endLine(out);
  EXPECT_EQ(out, "RNT, 450 ,-3  12.5 \r\n");
}

TEST(ByteOutput, HasNoWidth) {
  std::string out;
  for (int i = 0; i < 30; ++i) writeNumberItem(out, 1234);
  // Each item is " 1234 ", six characters, which gives 180 bytes without a break.
  EXPECT_EQ(out.size(), 30u * 6u);
  EXPECT_EQ(out.find('\n'), std::string::npos);
}

struct ScreenCase {
  int startColumn;
  int itemLength;
  bool movesToNextLine;
};

class ScreenItemTest : public ::testing::TestWithParam<ScreenCase> {};

// An item fits when its last column is at most 80: six characters from column 75 end at 80, from
// 76 at 81. At column 1 even 85 characters stay, because a new line would give no more room.
TEST_P(ScreenItemTest, StartsANewLineOnlyWhenTheItemDoesNotFit) {
  const auto& c = GetParam();
  Rig rig;
  rig.console.moveTo(5, c.startColumn);
  writeTextItem(rig.console, std::string(static_cast<std::size_t>(c.itemLength), 'X'));
  const int startRow = c.movesToNextLine ? 6 : 5;
  const int startColumn = c.movesToNextLine ? 1 : c.startColumn;
  EXPECT_EQ(rig.console.charAt(startRow, startColumn), 'X');
  if (c.movesToNextLine) {
    EXPECT_EQ(rig.console.charAt(5, c.startColumn), ' ');
  }
  // Counts the places used from the start of the row. 85 characters from column 1 end one row down
  // at column 6; exactly 80 leave the cursor at column 1 of the next row.
  const int end = startColumn - 1 + c.itemLength;  // wraps past column 80
  EXPECT_EQ(rig.console.cursorRow(), startRow + end / 80);
  EXPECT_EQ(rig.console.cursorColumn(), end % 80 + 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScreenItemTest,
                         ::testing::Values(ScreenCase{75, 6, false}, ScreenCase{76, 6, true},
                                           ScreenCase{80, 1, false}, ScreenCase{80, 2, true},
                                           ScreenCase{1, 85, false}, ScreenCase{1, 80, false},
                                           ScreenCase{2, 80, true}));

TEST(ScreenOutput, NumberItemCountsItsTrailingSpace) {
  Rig rig;
  rig.console.moveTo(3, 76);  // five places left; " 12.5 " needs six
  writeNumberItem(rig.console, 12.5f);
  EXPECT_EQ(textAt(rig.console, 4, 1, 6), " 12.5 ");
  EXPECT_EQ(textAt(rig.console, 3, 76, 80), "     ");

  rig.console.moveTo(8, 75);  // exactly six places left
  writeNumberItem(rig.console, 12.5f);
  EXPECT_EQ(textAt(rig.console, 8, 75, 80), " 12.5 ");
  EXPECT_EQ(rig.console.cursorRow(), 9);
  EXPECT_EQ(rig.console.cursorColumn(), 1);
}

TEST(ScreenOutput, EndLineGoesToTheNextRow) {
  Rig rig;
  rig.console.moveTo(7, 30);
  endLine(rig.console);
  EXPECT_EQ(rig.console.cursorRow(), 8);
  EXPECT_EQ(rig.console.cursorColumn(), 1);
}

}  // namespace
}  // namespace duemark
