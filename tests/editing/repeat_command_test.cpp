#include "editing/repeat_command.h"

#include <gtest/gtest.h>

#include "page_rig.h"

namespace duemark::test {
namespace {

// Row 24 as far as the program writes it, padded to column 79.
std::string promptLine(const TextConsole& console) { return textAt(console, 24, 1, 79); }
std::string padded(std::string text) { return text + std::string(79 - text.size(), ' '); }

const std::string kRuleQuestion =
    padded(" REPEAT 'W' weekly, 'F' fortnightly, 'M' monthly, 'Q' quarterly or 'Y' yearly.");
const std::string kCountQuestion = padded(" ENTER HOW MANY MORE TIMES (1-120): ");

// Each prompt in turn, as the run leaves it when the keys run out there.
TEST(RepeatCommand, AsksHowOftenHowManyAndConfirmsInTheFieldsColours) {
  struct Case {
    const char* what;
    const char* keys;  // after R on the RNT line (due 5 Mar 1985, today)
    std::string line, status;
    int beeps;
  };
  const Case cases[] = {
      {"how often", "", kRuleQuestion, "  CURSOR REPEAT MODE  ", 1},
      {"a refused rule key", "x1", kRuleQuestion, "  CURSOR REPEAT MODE  ", 3},
      {"how many", "m", kCountQuestion, "  CURSOR REPEAT MODE  ", 2},
      {"the count typed", "M12", padded(" ENTER HOW MANY MORE TIMES (1-120): 12"),
       "  CURSOR REPEAT MODE  ", 2},
      {"a fourth digit and a letter",
       "M100"
       "0x",
       padded(" ENTER HOW MANY MORE TIMES (1-120): 100"), "  CURSOR REPEAT MODE  ", 4},
      {"0 and 121 start the field again", "M0\r121\r", kCountQuestion, "  CURSOR REPEAT MODE  ", 4},
      {"Escape starts the field again",
       "M3\x1b"
       "4",
       padded(" ENTER HOW MANY MORE TIMES (1-120): 4"), "  CURSOR REPEAT MODE  ", 3},
      {"the confirmation", "Q3\r",
       padded(" IS THIS CORRECT: RNT $450.00 QUARTERLY x3 6/5/1985-12/5/1985 (Y/N)? "),
       "  CURSOR REPEAT MODE  ", 2},
      {"fortnightly", "f2\r",
       padded(" IS THIS CORRECT: RNT $450.00 2-WEEKLY x2 3/19/1985-4/2/1985 (Y/N)? "),
       "  CURSOR REPEAT MODE  ", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PageRig page;
    page.startAt(15, leftOf(3)).type("R").type(c.keys);
    EXPECT_EQ(page.run(), NextScreen::End);
    EXPECT_EQ(promptLine(page.console()), c.line);
    EXPECT_EQ(textAt(page.console(), 25, 30, 51), c.status);
    EXPECT_EQ(page.beeps(), c.beeps);
    EXPECT_EQ(page.bills.rows.size(), fixtureBills().rows.size());
  }
  PageRig page;
  page.startAt(15, leftOf(3)).type("RW");
  page.run();
  EXPECT_EQ(page.console().attributeAt(24, 2), 128 + 16 + 7);  // blinking, as " ENTER"
  EXPECT_EQ(page.console().attributeAt(24, 10), 16 + 6);
}

TEST(RepeatCommand, CursorYAddsTheRepeatsAndDrawsThoseThePageShows) {
  PageRig page;
  page.startAt(15, rightOf(3)).type("RW3\rY").type("Q");
  EXPECT_EQ(page.run(), NextScreen::Title);
  std::vector<BillRow> expected = rowsOf(fixtureBills());
  for (const float day : {12.0f, 19.0f, 26.0f}) expected.emplace_back("RNT", 450, 3, day, 1985);
  EXPECT_EQ(rowsOf(page.bills), expected);
  EXPECT_TRUE(page.bills.billsModified);
  // 12 March, under the GAS bill already there, in red as due: the page
  // ends on the 18th, so the others are only in the totals.
  EXPECT_EQ(textAt(page.console(), 21, 3, 12), "RNT$450.00");
  EXPECT_EQ(foregroundAt(page.console(), 21, 3), kColorOutstanding);
  EXPECT_EQ(totalsOutsideStatus(page.console()), freshTotals(page.bills));
  EXPECT_EQ(textAt(page.console(), 24, 1, 76), withHint(kCommandPrompt, kChangeHint));
  EXPECT_EQ(page.beeps(), 2);  // the two fields' own
}

TEST(RepeatCommand, KeyboardFindsTheBillAsDDoesAndYAddsItsRepeats) {
  PageRig page;
  // No WAT of $21: asked again; then the first WAT of $20, due 26 Feb.
  page.type("KR").type("WAT21\r").type("WAT20\r").type("M2\rY").type("QQ");
  EXPECT_EQ(page.run(), NextScreen::Title);
  std::vector<BillRow> expected = rowsOf(fixtureBills());
  expected.emplace_back("WAT", 20, 3, 26, 1985);
  expected.emplace_back("WAT", 20, 4, 26, 1985);
  EXPECT_EQ(rowsOf(page.bills), expected);
  EXPECT_EQ(page.visits(NextScreen::Keyboard), 2);
}

TEST(RepeatCommand, KeyboardShowsItsStatusWhileAsking) {
  PageRig page;
  page.type("KR");
  page.run();
  EXPECT_EQ(textAt(page.console(), 25, 30, 51), "   KBRD REPEAT MODE   ");
  EXPECT_EQ(textAt(page.console(), 24, 1, 26), " ENTER 3 LETTER NAME CODE:");
}

// Enter at each prompt abandons, N answers no; nothing is added.
TEST(RepeatCommand, EnterAtAnyPromptOrNAddsNothing) {
  struct Case {
    const char* keys;
    NextScreen after;  // the screen the command hands on to
  };
  const Case cases[] = {
      {"R\r", NextScreen::CursorEntry},      {"RM\r", NextScreen::CursorEntry},
      {"RM1\r\r", NextScreen::CursorEntry},  {"RM1\rN", NextScreen::CursorLoop},
      {"RM1\r\x1b", NextScreen::CursorLoop},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    PageRig page;
    page.startAt(20, leftOf(3)).type(c.keys).type("Q");
    page.run();
    EXPECT_EQ(page.bills.rows.size(), fixtureBills().rows.size());
    EXPECT_FALSE(page.bills.billsModified);
    EXPECT_EQ(page.visits(c.after), 2);  // the first, and the one after R
  }
  // The first-key prompt follows an abandon, with nothing of the longer
  // question after its end.
  for (const char* keys : {"R\r", "RM\r", "RM1\r\r"}) {
    SCOPED_TRACE(keys);
    PageRig page;
    page.startAt(20, leftOf(3)).type(keys);
    EXPECT_EQ(page.run(), NextScreen::End);
    EXPECT_EQ(promptLine(page.console()), padded(kFirstKeyPrompt));
  }
  PageRig keyboard;
  keyboard.type("KR").press(keys::Enter).type("Q");
  EXPECT_EQ(keyboard.run(), NextScreen::Title);
  EXPECT_EQ(keyboard.bills.rows.size(), fixtureBills().rows.size());
}

// A paid line, a blank row and a label take no R; nor does a bill none of
// whose repeats would be new.
TEST(RepeatCommand, BeepsWhereThereIsNothingToRepeat) {
  const struct {
    const char* what;
    int row;
    float column;
    const char* keys;
  } cases[] = {
      {"paid", 5, leftOf(14), "R"},
      {"blank row", 6, leftOf(25), "R"},
      {"label", 4, leftOf(3), "R"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PageRig page;
    page.startAt(c.row, c.column).type(c.keys).type("Q");
    EXPECT_EQ(page.run(), NextScreen::Title);
    EXPECT_EQ(page.beeps(), 1);
    EXPECT_EQ(page.bills.rows.size(), fixtureBills().rows.size());
  }
  BillTable late;
  late.rows = {Bill{"END", 5, 12, 31, 2079}};
  PageRig last(late, CalendarDate{12, 25, 2079});
  last.startAt(5, leftOf(69)).type("RY9\r").type("Q");  // 31 Dec 2079, top right
  EXPECT_EQ(last.run(), NextScreen::Title);
  EXPECT_EQ(last.bills.rows.size(), 1u);
  EXPECT_EQ(last.beeps(), 3);  // the two fields, then nothing new
}

}  // namespace
}  // namespace duemark::test
