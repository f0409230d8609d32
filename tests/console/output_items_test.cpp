/*
 * Checks writeNumberItem, which writes a number's text and one space, on its two kinds of output.
 * A std::string takes items one after another without any width. The console has 80 columns, and
 * an item that does not fit in the rest of the row goes whole to the start of the next one.
 */
#include "console/output_items.h"

#include <gtest/gtest.h>

#include <string>

#include "console/number_format.h"
#include "support/harness.h"

namespace duemark {
namespace {

using test::Rig;
using test::textAt;

TEST(ByteOutput, ItemsAndLineEnds) {
  std::string out = "RNT,";
  writeNumberItem(out, 450);
  out += ',';
  writeNumberItem(out, -3);
  writeNumberItem(out, 12.5f);
  endLine(out);
  // Two spaces stand before 12.5: the one that ends the item -3 and the sign's place of 12.5.
  EXPECT_EQ(out, "RNT, 450 ,-3  12.5 \r\n");
}

TEST(ByteOutput, HasNoWidth) {
  std::string out;
  for (int i = 0; i < 30; ++i) writeNumberItem(out, 1234);
  // Each item is " 1234 ", six bytes, so the 180 bytes run well past a screen row without a break.
  EXPECT_EQ(out.size(), 30u * 6u);
  EXPECT_EQ(out.find('\n'), std::string::npos);
}

struct ScreenCase {
  int startColumn;
  float value;  // its item is as long as its text and a space
  bool movesToNextLine;
};

class ScreenItemTest : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(ScreenItemTest, StartsANewLineOnlyWhenTheItemDoesNotFit) {
  const auto& c = GetParam();
  Rig rig;
  rig.console.moveTo(5, c.startColumn);
  writeNumberItem(rig.console, c.value);
  const std::string item = numberText(c.value) + " ";
  const int startRow = c.movesToNextLine ? 6 : 5;
  const int startColumn = c.movesToNextLine ? 1 : c.startColumn;
  EXPECT_EQ(
      textAt(rig.console, startRow, startColumn, startColumn - 1 + static_cast<int>(item.size())),
      item);
  if (c.movesToNextLine) {
    // The old place must stay blank, which shows that the item was not split across two rows.
    EXPECT_EQ(rig.console.charAt(5, c.startColumn), ' ');
  }
  // This is the last column the item fills. From column 75, six characters end at 80, so the
  // cursor is expected at column 1 of the next row; an item moved to row 6 ends at 6 and leaves
  // the cursor at column 7.
  const int end = startColumn - 1 + static_cast<int>(item.size());
  EXPECT_EQ(rig.console.cursorRow(), startRow + end / 80);
  EXPECT_EQ(rig.console.cursorColumn(), end % 80 + 1);
}

// Items of 6, 3 and 14 bytes (the longest), where they just fit and one
// column later; the longest at the start of a line.
INSTANTIATE_TEST_SUITE_P(Cases, ScreenItemTest,
                         ::testing::Values(ScreenCase{75, 1234, false}, ScreenCase{76, 1234, true},
                                           ScreenCase{78, 1, false}, ScreenCase{79, 1, true},
                                           ScreenCase{67, -12345678, false},
                                           ScreenCase{68, -12345678, true},
                                           ScreenCase{1, -12345678, false}));

TEST(ScreenOutput, NumberItemCountsItsTrailingSpace) {
  Rig rig;
  rig.console.moveTo(3, 76);  // five places left; " 12.5 " needs six
  writeNumberItem(rig.console, 12.5f);
  EXPECT_EQ(textAt(rig.console, 4, 1, 6), " 12.5 ");
  EXPECT_EQ(textAt(rig.console, 3, 76, 80), "     ");

  // Filling column 80 moves the cursor on at once, without waiting for another character.
  rig.console.moveTo(8, 75);  // exactly six places left
  writeNumberItem(rig.console, 12.5f);
  EXPECT_EQ(textAt(rig.console, 8, 75, 80), " 12.5 ");
  EXPECT_EQ(rig.console.cursorRow(), 9);
  EXPECT_EQ(rig.console.cursorColumn(), 1);
}

}  // namespace
}  // namespace duemark
