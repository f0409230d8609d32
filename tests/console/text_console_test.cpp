/*
 * Drives a TextConsole through a scripted port and a fake clock, then reads back the cells, the
 * cursor, the bells and the end reason. The first part covers drawing: colours, wrapping,
 * scrolling, tabs and fitted text, with rows and columns counted from 1. The next part queues
 * keys, mouse events and breaks on the port before the call that takes them, because a script that
 * runs dry ends the run. The tone tests compare bell times on the fake clock, so nothing really
 * sleeps. The last part replaces the scripted port with one that wakes early, to check how a wait
 * is resumed.
 */
#include "console/text_console.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "support/harness.h"

namespace duemark {
namespace {

using test::Rig;
using test::rowText;
using test::textAt;
namespace keys = test::keys;

// About 0.22 s, the gap expected between two bells when the second is asked for while the first
// still sounds.
constexpr double kTone = 4.0 / 18.2;

// Fills rows 1-25 with a letter per row ('a' + row - 1) so scrolls show.
void fillRows(TextConsole& console) {
  // Only 79 characters go in each row. An 80th would wrap, and on rows 24 and 25 that scrolls the
  // very pattern being laid down. Row 1 gets 'a', row 24 'x' and row 25 'y'.
  for (int row = 1; row <= 25; ++row) {
    console.moveTo(row, 1);
    console.write(std::string(79, static_cast<char>('a' + row - 1)));
  }
}

// The expected attribute is foreground mod 16, plus 16 times background mod 8, plus 128 when the
// foreground is 16 or more. So 23 on 1 gives 7 + 16 + 128 = 151, and 15 on 9 gives 15 + 16 = 31.
struct ColorCase {
  int foreground;
  int background;
  int attribute;
};

class AttributeTest : public ::testing::TestWithParam<ColorCase> {};

// Checks the attribute twice, as the console's current state and as stored in a written cell,
// since either could be wrong alone.
TEST_P(AttributeTest, WrittenCellsTakeTheAttribute) {
  Rig rig;
  rig.console.setColor(GetParam().foreground, GetParam().background);
  EXPECT_EQ(rig.console.currentAttribute(), GetParam().attribute);
  rig.console.moveTo(10, 10);
  rig.console.write("X");
  EXPECT_EQ(rig.console.attributeAt(10, 10), GetParam().attribute);
}

INSTANTIATE_TEST_SUITE_P(ProgramColors, AttributeTest,
                         ::testing::Values(ColorCase{7, 1, 23}, ColorCase{6, 1, 22},
                                           ColorCase{4, 1, 20}, ColorCase{3, 1, 19},
                                           ColorCase{23, 1, 151}, ColorCase{22, 1, 150},
                                           ColorCase{20, 1, 148}, ColorCase{19, 1, 147},
                                           ColorCase{5, 3, 53}, ColorCase{15, 9, 31},
                                           ColorCase{31, 15, 255}, ColorCase{7, 0, 7}));

TEST(TextConsole, StartsWhiteOnBlackAndBlank) {
  Rig rig;
  EXPECT_EQ(rig.console.currentAttribute(), 7);
  EXPECT_EQ(rig.console.charAt(25, 80), ' ');
  EXPECT_EQ(rig.console.attributeAt(1, 1), 7);
  EXPECT_EQ(rig.console.cursorRow(), 1);
  EXPECT_EQ(rig.console.cursorColumn(), 1);
}

// The cell keeps the whole attribute, 151 = 128 + 16 + 7, while the foreground read from it leaves
// out the 128 and gives plain 7.
TEST(TextConsole, BlinkingWhiteReadsBackAsWhite) {
  Rig rig;
  rig.console.setColor(7, 1);
  rig.console.setColor(23);
  rig.console.write("W");
  EXPECT_EQ(rig.console.attributeAt(1, 1), 151);
  EXPECT_EQ(test::foregroundAt(rig.console, 1, 1), 7);
}

// The one-argument setColor replaces the foreground alone: after (5, 3), colour 7 gives 7 + 48 =
// 55, and after (7, 1), colour 6 gives 6 + 16 = 22.
TEST(TextConsole, ForegroundOnlyKeepsTheBackground) {
  Rig rig;
  rig.console.setColor(5, 3);
  rig.console.setColor(7);
  EXPECT_EQ(rig.console.currentAttribute(), 7 + 16 * 3);
  rig.console.setColor(7, 1);
  rig.console.setColor(6);
  EXPECT_EQ(rig.console.currentAttribute(), 22);
}

// A colour change counts for later writes only. The 'R' keeps 4 + 16 = 20 after the foreground has
// become 3.
TEST(TextConsole, SetColorLeavesCellsOnTheScreen) {
  Rig rig;
  rig.console.setColor(4, 1);
  rig.console.write("R");
  rig.console.setColor(3);
  EXPECT_EQ(rig.console.attributeAt(1, 1), 20);
}

// Writing overtypes: 'x' at column 6 replaces 'B', and "CDE" stays in columns 7 to 9.
TEST(TextConsole, WriteReplacesCellsWithoutShifting) {
  Rig rig;
  rig.console.moveTo(2, 5);
  rig.console.write("ABCDE");
  rig.console.moveTo(2, 6);
  rig.console.write("x");
  EXPECT_EQ(textAt(rig.console, 2, 5, 9), "AxCDE");
  EXPECT_EQ(rig.console.cursorColumn(), 7);
}

// The wrap happens as soon as column 80 is filled, not when the next character arrives. The cursor
// is therefore on row 4 before 'N' is written.
TEST(TextConsole, EightyCharactersFromRowThreeLeaveTheCursorOnRowFour) {
  Rig rig;
  rig.console.moveTo(3, 1);
  rig.console.write(std::string(80, '='));
  EXPECT_EQ(rig.console.cursorRow(), 4);
  EXPECT_EQ(rig.console.cursorColumn(), 1);
  rig.console.write("N");
  EXPECT_EQ(rig.console.charAt(4, 1), 'N');
  EXPECT_EQ(rowText(rig.console, 3), std::string(80, '='));
}

// Columns 78 to 80 take "ABC", the other two characters go on at column 1 of row 6, and the cursor
// ends at column 3.
TEST(TextConsole, WriteWrapsAtColumnEightyOne) {
  Rig rig;
  rig.console.moveTo(5, 78);
  rig.console.write("ABCDE");
  EXPECT_EQ(textAt(rig.console, 5, 78, 80), "ABC");
  EXPECT_EQ(textAt(rig.console, 6, 1, 2), "DE");
  EXPECT_EQ(rig.console.cursorRow(), 6);
  EXPECT_EQ(rig.console.cursorColumn(), 3);
}

// The parameter is the row, 24 or 25, where the character is written in column 80.
class ScrollTest : public ::testing::TestWithParam<int> {};

// Filling column 80 on either bottom row moves rows 2 to 24 up by one, blanks row 24 and puts the
// cursor at its start. Row 25 stays out of the scroll.
TEST_P(ScrollTest, CharacterInColumnEightyScrollsRowsOneToTwentyFour) {
  Rig rig;
  fillRows(rig.console);
  rig.console.setColor(6, 1);
  const int row = GetParam();
  rig.console.moveTo(row, 80);
  rig.console.write("!");
  // Row r now holds what row r + 1 held: row 1 shows 'b', and row 22 shows 'w' from row 23.
  for (int r = 1; r <= 22; ++r)
    EXPECT_EQ(rowText(rig.console, r), std::string(79, static_cast<char>('a' + r)) + " ") << r;
  // Row 24's old text moved up, with the character written at its end when
  // it was written on row 24.
  EXPECT_EQ(rowText(rig.console, 23), std::string(79, 'x') + (row == 24 ? "!" : " "));
  // The row scrolled in is blank and takes the colour current at the time, 6 + 16 = 22, rather
  // than the colour of the text that left it.
  EXPECT_EQ(rowText(rig.console, 24), std::string(80, ' '));
  EXPECT_EQ(rig.console.attributeAt(24, 1), 22);
  EXPECT_EQ(textAt(rig.console, 25, 1, 79), std::string(79, 'y'));
  // A character written on row 25 stays there, since that row does not move.
  EXPECT_EQ(rig.console.charAt(25, 80), row == 25 ? '!' : ' ');
  EXPECT_EQ(rig.console.cursorRow(), 24);
  EXPECT_EQ(rig.console.cursorColumn(), 1);
}

INSTANTIATE_TEST_SUITE_P(BottomRows, ScrollTest, ::testing::Values(24, 25));

// Row 23 is the last row whose line end only moves the cursor. The 'w' after "LINE" shows that a
// line end does not clear the rest of the row.
TEST(TextConsole, WriteLineOnRowTwentyThreeDoesNotScroll) {
  Rig rig;
  fillRows(rig.console);
  rig.console.moveTo(23, 1);
  rig.console.writeLine("LINE");
  EXPECT_EQ(rig.console.cursorRow(), 24);
  EXPECT_EQ(rig.console.cursorColumn(), 1);
  EXPECT_EQ(textAt(rig.console, 1, 1, 3), "aaa");
  EXPECT_EQ(textAt(rig.console, 23, 1, 5), "LINEw");
}

class WriteLineScrollTest : public ::testing::TestWithParam<int> {};

// From row 24 the text moves up to row 23 with the scroll. From row 25 it stays where it was
// written, and row 23 receives the old row 24 instead. In both cases the cursor ends on row 24,
// never on row 25.
TEST_P(WriteLineScrollTest, ScrollsFromTheBottomRows) {
  Rig rig;
  fillRows(rig.console);
  rig.console.moveTo(GetParam(), 1);
  rig.console.writeLine("LINE");
  EXPECT_EQ(rig.console.cursorRow(), 24);
  EXPECT_EQ(rig.console.cursorColumn(), 1);
  EXPECT_EQ(textAt(rig.console, 1, 1, 3), "bbb");
  EXPECT_EQ(textAt(rig.console, 23, 1, 5), GetParam() == 24 ? "LINEx" : "xxxxx");
  EXPECT_EQ(textAt(rig.console, 25, 1, 5), GetParam() == 25 ? "LINEy" : "yyyyy");
  EXPECT_EQ(rowText(rig.console, 24), std::string(80, ' '));
}

INSTANTIATE_TEST_SUITE_P(BottomRows, WriteLineScrollTest, ::testing::Values(24, 25));

// A line end goes to the start of the next row and writes nothing.
TEST(TextConsole, BareWriteLineIsALineEnd) {
  // Both spellings must behave alike, so each gets a fresh console and the same start in the
  // middle of a row.
  for (const bool bare : {false, true}) {
    SCOPED_TRACE(bare ? "writeLine()" : "lineEnd()");
    Rig rig;
    rig.console.moveTo(4, 33);
    if (bare) {
      rig.console.writeLine();
    } else {
      rig.console.lineEnd();
    }
    EXPECT_EQ(rig.console.cursorRow(), 5);
    EXPECT_EQ(rig.console.cursorColumn(), 1);
    EXPECT_EQ(rowText(rig.console, 4), std::string(80, ' '));
  }
}

// Clearing recolours all cells to the current 7 + 16 = 23, moves the cursor home and leaves the
// current colour as it was. The cell checks use ASSERT so that one wrong cell does not print 2000
// failures.
TEST(TextConsole, ClearScreenUsesTheCurrentAttributeEverywhere) {
  Rig rig;
  fillRows(rig.console);
  rig.console.setColor(7, 1);
  rig.console.clearScreen();
  for (int row = 1; row <= 25; ++row)
    for (int column = 1; column <= 80; ++column) {
      ASSERT_EQ(rig.console.charAt(row, column), ' ') << row << "," << column;
      ASSERT_EQ(rig.console.attributeAt(row, column), 23) << row << "," << column;
    }
  EXPECT_EQ(rig.console.cursorRow(), 1);
  EXPECT_EQ(rig.console.cursorColumn(), 1);
  EXPECT_EQ(rig.console.currentAttribute(), 23);
}

// Tabbing writes spaces in the current colour over what was there, from column 1 to 33. The '#' in
// column 34 survives because the cursor stops on it.
TEST(TextConsole, TabToFromColumnOneWritesSpaces) {
  Rig rig;
  rig.console.moveTo(9, 1);
  rig.console.write(std::string(80, '#'));
  rig.console.setColor(6, 1);
  rig.console.moveTo(9, 1);
  rig.console.tabTo(34);
  EXPECT_EQ(textAt(rig.console, 9, 1, 34), std::string(33, ' ') + "#");
  EXPECT_EQ(rig.console.attributeAt(9, 33), 22);
  EXPECT_EQ(rig.console.cursorRow(), 9);
  EXPECT_EQ(rig.console.cursorColumn(), 34);
}

// When the cursor is already on the column, tabTo changes nothing. It must not be taken as past
// the column, which would go to the next row.
TEST(TextConsole, TabToAtOrBeforeTheColumn) {
  Rig rig;
  rig.console.moveTo(2, 34);
  rig.console.tabTo(34);
  EXPECT_EQ(rig.console.cursorRow(), 2);
  EXPECT_EQ(rig.console.cursorColumn(), 34);
  rig.console.moveTo(2, 30);
  rig.console.tabTo(34);
  EXPECT_EQ(rig.console.cursorColumn(), 34);
}

// Past the column, the rest of row 12 is left alone: columns 50 to 80 keep their 31 '#'. The tab
// then starts again at column 1 of row 13 and blanks 33 columns there.
TEST(TextConsole, TabToPastTheColumnGoesToTheNextLine) {
  Rig rig;
  rig.console.moveTo(12, 1);
  rig.console.write(std::string(80, '#'));  // row 13 stays filled after this
  rig.console.moveTo(13, 1);
  rig.console.write(std::string(80, '#'));
  rig.console.moveTo(12, 50);
  rig.console.tabTo(34);
  EXPECT_EQ(textAt(rig.console, 12, 50, 80), std::string(31, '#'));
  EXPECT_EQ(textAt(rig.console, 13, 1, 34), std::string(33, ' ') + "#");
  EXPECT_EQ(rig.console.cursorRow(), 13);
  EXPECT_EQ(rig.console.cursorColumn(), 34);
}

// Reading a cell must not disturb the cursor that the next write uses. Code 205 does not fit a
// signed char, so the value read back must be the unsigned one. Column 79 is used because a write
// in column 80 of row 25 would scroll.
TEST(TextConsole, ReadBackKeepsTheCursorAndTheCode) {
  Rig rig;
  rig.console.setColor(4, 1);
  rig.console.moveTo(25, 79);
  rig.console.write(std::string(1, static_cast<char>(205)));
  rig.console.moveTo(7, 12);
  EXPECT_EQ(rig.console.charAt(25, 79), 205);
  EXPECT_EQ(rig.console.attributeAt(25, 79), 20);
  EXPECT_EQ(rig.console.charAt(1, 1), ' ');
  EXPECT_EQ(rig.console.cursorRow(), 7);
  EXPECT_EQ(rig.console.cursorColumn(), 12);
  rig.console.write("Z");
  EXPECT_EQ(rig.console.charAt(7, 12), 'Z');
}

// A message longer than its row is cut where it would reach column 80,
// wherever it starts, so that row 24 never scrolls the screen.
TEST(TextConsole, FittedTextEndsBeforeColumnEightyWhereverItStarts) {
  struct Case {
    int column;
    std::size_t length;  // of the text written
    std::size_t shown;
  };
  // The number shown is the smaller of the length and 80 - column: from column 51 that is 29 of 40
  // characters, and from column 80 none.
  const Case cases[] = {{1, 100, 79}, {1, 79, 79}, {1, 12, 12},
                        {51, 40, 29}, {79, 5, 1},  {80, 5, 0}};
  for (const Case& c : cases) {
    Rig rig;
    fillRows(rig.console);
    std::string text;
    // The text runs through the alphabet, so a cut that dropped the start instead of the end would
    // show.
    for (std::size_t i = 0; i < c.length; ++i) text += static_cast<char>('A' + i % 26);
    rig.console.moveTo(24, c.column);
    rig.console.writeFitted(text);
    const std::string row = rowText(rig.console, 24);
    EXPECT_EQ(row.substr(static_cast<std::size_t>(c.column - 1), c.shown), text.substr(0, c.shown))
        << c.column << "+" << c.length;
    EXPECT_EQ(row[79], ' ') << c.column << "+" << c.length;
    EXPECT_EQ(rig.console.cursorRow(), 24) << c.column << "+" << c.length;
    // The cursor stops just after the last character shown, at column 80 at most, so it does not
    // wrap.
    EXPECT_EQ(rig.console.cursorColumn(), c.column + static_cast<int>(c.shown));
    EXPECT_EQ(rowText(rig.console, 23), std::string(79, 'w') + " ") << "no scroll";
  }
}

// The codes for bell and carriage return take up a cell like any letter, and the cursor moves five
// columns. The length is given because the NUL would otherwise end the string.
TEST(TextConsole, ControlCodesAreStoredAsWritten) {
  Rig rig;
  rig.console.write(std::string("\x04\x07\x0d\x00\x1a", 5));
  EXPECT_EQ(textAt(rig.console, 1, 1, 5), std::string("\x04\x07\x0d\x00\x1a", 5));
  EXPECT_EQ(rig.console.cursorColumn(), 6);
}

// A key without a character comes back as two characters, NUL and a code letter, "M" for Right and
// "G" for Home. An empty string means that no key was waiting.
TEST(TextConsoleKeys, PollKeyGivesKeysAsText) {
  Rig rig;
  rig.port.press(keys::Right).type("a").press(keys::Home);
  EXPECT_EQ(rig.console.pollKey(), std::string("\0M", 2));
  EXPECT_EQ(rig.console.pollKey(), "a");
  EXPECT_EQ(rig.console.pollKey(), std::string("\0G", 2));
  EXPECT_EQ(rig.console.pollKey(), "");
}

// The time is read from the fake clock, so the limit bounds the wait the console asks for, not the
// speed of the machine.
TEST(TextConsoleKeys, PollKeyWithNothingTypedReturnsAtOnce) {
  Rig rig;
  const double before = rig.clock.seconds();
  EXPECT_EQ(rig.console.pollKey(), "");
  EXPECT_LT(rig.clock.seconds() - before, 0.1);
}

TEST(TextConsoleKeys, KeysDoNotEchoOrMoveTheCursor) {
  Rig rig;
  rig.console.moveTo(10, 20);
  rig.port.type("xy");
  EXPECT_EQ(rig.console.waitKey(), "x");
  EXPECT_EQ(rig.console.pollKey(), "y");
  EXPECT_EQ(rig.console.cursorRow(), 10);
  EXPECT_EQ(rig.console.cursorColumn(), 20);
  EXPECT_EQ(rowText(rig.console, 10), std::string(80, ' '));
}

// waitKey returns one character, the NUL for Right. The second character must be thrown away with
// it, or the following poll would give "M" instead of "b".
TEST(TextConsoleKeys, WaitKeyDropsTheScanCode) {
  Rig rig;
  rig.port.press(keys::Right).type("b");
  EXPECT_EQ(rig.console.waitKey(), std::string(1, '\0'));
  EXPECT_EQ(rig.console.pollKey(), "b");
}

TEST(TextConsoleKeys, WaitKeyForRightAloneLeavesNothingBehind) {
  Rig rig;
  rig.port.press(keys::Right);
  EXPECT_EQ(rig.console.waitKey(), std::string(1, '\0'));
  EXPECT_EQ(rig.console.pollKey(), "");
}

// pollKey may return an empty string for an event it passes over, so the loop polls until two keys
// have come. The limit of 10 keeps a failure from looping forever.
TEST(TextConsoleKeys, MouseEventsArePassedOverByRoutinesThatDoNotAskForThem) {
  Rig rig;
  rig.port.press(keys::click(10, 20)).type("a").press(keys::WheelBack).type("b");
  rig.port.press(keys::click(5, 5)).type("c");
  std::string polled;
  for (int i = 0; i < 10 && polled.size() < 2; ++i) polled += rig.console.pollKey();
  EXPECT_EQ(polled, "ab");
  EXPECT_EQ(rig.console.waitKey(), "c");
  EXPECT_TRUE(rig.port.bellTimes.empty());
}

// A mouse event gives an empty string and fills in the argument. A key sets the action back to
// None, so a caller can tell the two apart and never acts on the previous event again.
TEST(TextConsoleKeys, PollKeyWithMouseHandsEventsOverInTheirPlace) {
  Rig rig;
  rig.port.press(keys::click(10, 20)).type("a").press(keys::WheelForward);
  MouseEvent mouse;
  EXPECT_EQ(rig.console.pollKey(mouse), "");
  EXPECT_EQ(mouse.action, MouseAction::Click);
  EXPECT_EQ(mouse.row, 10);
  EXPECT_EQ(mouse.column, 20);
  EXPECT_EQ(rig.console.pollKey(mouse), "a");
  EXPECT_EQ(mouse.action, MouseAction::None);
  EXPECT_EQ(rig.console.pollKey(mouse), "");
  EXPECT_EQ(mouse.action, MouseAction::WheelForward);
}

// Code 3 typed as a character is handed to the caller and does not end the run, unlike a Break
// that is pending when beep is called.
TEST(TextConsoleKeys, CtrlCIsAnOrdinaryKey) {
  Rig rig;
  rig.port.type("\x03");
  EXPECT_EQ(rig.console.waitKey(), "\x03");
  EXPECT_EQ(rig.console.endReason(), EndReason::None);
}

TEST(TextConsoleKeys, BreakWhileWaitingInPollKeyGivesCodeThree) {
  Rig rig;
  rig.port.press(keys::Break);
  EXPECT_EQ(rig.console.pollKey(), "\x03");
  EXPECT_EQ(rig.console.pollKey(), "");
  EXPECT_EQ(rig.console.endReason(), EndReason::Signal);  // the script ran dry, not a break stop
}

// holdFrame lets the console read the "q" before any key is asked for. The Break still comes out
// first, and the "q" is kept for the next poll.
TEST(TextConsoleKeys, BreakComesAheadOfQueuedKeys) {
  Rig rig;
  rig.port.type("q").press(keys::BreakWhileBusy);
  rig.console.holdFrame(10);  // "q" is typed while a frame is held
  EXPECT_EQ(rig.console.pollKey(), "\x03");
  EXPECT_EQ(rig.console.pollKey(), "q");
}

// An empty result together with stopped() tells the caller that no key will ever come. A loop that
// looked at the key alone would spin.
TEST(TextConsoleKeys, ExhaustedScriptStopsTheWaits) {
  Rig rig;
  EXPECT_EQ(rig.console.waitKey(), "");
  EXPECT_TRUE(rig.console.stopped());
  EXPECT_EQ(rig.console.endReason(), EndReason::Signal);
}

// beep returns while the tone sounds, and only another beep waits for it. The bells are therefore
// exactly one tone apart on the fake clock.
TEST(TextConsoleBeep, SecondToneStartsWhenTheFirstEnds) {
  Rig rig;
  rig.console.beep();
  rig.console.write("MSG");  // the program goes on while the tone sounds
  EXPECT_EQ(textAt(rig.console, 1, 1, 3), "MSG");
  ASSERT_EQ(rig.port.bellTimes.size(), 1u);
  rig.console.beep();
  ASSERT_EQ(rig.port.bellTimes.size(), 2u);
  EXPECT_NEAR(rig.port.bellTimes[1] - rig.port.bellTimes[0], kTone, 1e-9);
}

// One second is longer than the tone of about 0.22 s, so the second bell rings at the very moment
// it is asked for.
TEST(TextConsoleBeep, BeepAfterTheToneDoesNotWait) {
  Rig rig;
  rig.console.beep();
  rig.clock.advance(1.0);
  const double before = rig.clock.seconds();
  rig.console.beep();
  ASSERT_EQ(rig.port.bellTimes.size(), 2u);
  EXPECT_DOUBLE_EQ(rig.port.bellTimes[1], before);
}

// beep finds the Break before ringing, so no bell sounds and the run ends. The cursor stands in
// row 5, so a line end comes first, then "*Break*" on row 6 and another line end to row 7.
TEST(TextConsoleBeep, BreakWhileBusyThenBeepStopsTheRun) {
  Rig rig;
  rig.port.press(keys::BreakWhileBusy).type("k");
  rig.console.setColor(7, 1);
  rig.console.moveTo(5, 10);
  rig.console.write("drawing");
  rig.console.beep();
  EXPECT_TRUE(rig.port.bellTimes.empty());
  EXPECT_EQ(textAt(rig.console, 5, 10, 16), "drawing");
  EXPECT_EQ(textAt(rig.console, 6, 1, 8), "*Break* ");
  EXPECT_EQ(rig.console.cursorRow(), 7);
  EXPECT_EQ(rig.console.cursorColumn(), 1);
  EXPECT_TRUE(rig.console.stopped());
  EXPECT_EQ(rig.console.endReason(), EndReason::Break);
  // The run is over: the screen keeps what it showed, waits return at once.
  rig.console.write("late");
  EXPECT_EQ(rig.console.charAt(7, 1), ' ');
  EXPECT_EQ(rig.console.waitKey(), "");
}

// Both line ends scroll here: the first leaves the cursor at the start of row 24, and the second
// lifts the "*Break*" written there to row 23.
TEST(TextConsoleBeep, BreakStopLineEndsScrollOnTheBottomRows) {
  Rig rig;
  rig.port.press(keys::BreakWhileBusy);
  rig.console.moveTo(24, 5);
  rig.console.beep();
  EXPECT_EQ(textAt(rig.console, 23, 1, 7), "*Break*");
  EXPECT_EQ(rig.console.endReason(), EndReason::Break);
}

// A Break taken by pollKey cuts off the sounding tone, so the next beep has nothing to wait out
// and rings at once.
TEST(TextConsoleBeep, BreakSilencesTheTone) {
  Rig rig;
  rig.console.beep();
  rig.port.press(keys::Break);
  EXPECT_EQ(rig.console.pollKey(), "\x03");
  const double before = rig.clock.seconds();
  rig.console.beep();
  ASSERT_EQ(rig.port.bellTimes.size(), 2u);
  EXPECT_DOUBLE_EQ(rig.port.bellTimes[1], before);
}

}  // namespace
}  // namespace duemark

namespace duemark {
namespace {

// A terminal whose waits end early with nothing to read (a resize, a click
// beside the screen) every 40 ms, and which has `keyOnWake` typed on that
// wake (0: never).
class EarlyWakePort : public ConsolePort {
 public:
  // The clock is held by reference and must be the one given to the console, or the time spent in
  // readInput would not count towards its waits.
  EarlyWakePort(test::FakeClock& clock, int keyOnWake) : clock_(clock), keyOnWake_(keyOnWake) {}
  void present(const ScreenCells&) override {}
  // Records the timeout asked for and moves the clock by 40 ms, or by less when less was asked. A
  // negative timeout means no limit and also passes 40 ms.
  bool readInput(int timeoutMs, std::deque<Keystroke>& keys) override {
    waits.push_back(timeoutMs);
    clock_.advance((timeoutMs < 0 ? 40 : std::min(timeoutMs, 40)) / 1000.0);
    // The count includes the present call, so wakes are numbered from 1 and 0 matches none.
    if (static_cast<int>(waits.size()) == keyOnWake_) keys.push_back(Keystroke{'k', 0, {}});
    return false;
  }
  void ringBell() override {}
  bool stopRequested() const override { return false; }
  std::vector<int> waits;

 private:
  test::FakeClock& clock_;
  int keyOnWake_;
};

TEST(TextConsoleWait, AWakeWithoutAKeyWaitsOutTheRestAndAKeyEndsTheWait) {
  struct Case {
    int keyOnWake;
    std::size_t waits;
    double elapsed;
  };
  // Without a key, 150 ms is spent as 40 + 40 + 40 + 30, four waits. A key on the second wake ends
  // the hold after 80 ms.
  const Case cases[] = {{0, 4, 0.150}, {2, 2, 0.080}, {1, 1, 0.040}};
  for (const Case& c : cases) {
    test::FakeClock clock;
    EarlyWakePort port(clock, c.keyOnWake);
    TextConsole console(port, clock);
    const double start = clock.seconds();
    console.holdFrame(150);
    EXPECT_EQ(port.waits.size(), c.waits) << "key on wake " << c.keyOnWake;
    // The tolerance leaves room for remaining times rounded to whole milliseconds.
    EXPECT_NEAR(clock.seconds() - start, c.elapsed, 0.0015) << "key on wake " << c.keyOnWake;
    // Each new wait must ask only for what is left. Asking for the full time again would stretch
    // the hold with every wake.
    for (std::size_t i = 1; i < port.waits.size(); ++i) EXPECT_LT(port.waits[i], port.waits[i - 1]);
  }
}

// A prompt's wait has no time limit: a wake without a key (a resize) goes
// back to waiting without one, and only the key ends it.
TEST(TextConsoleWait, APromptWaitsWithNoLimitUntilItsKey) {
  // Both ways of asking for a key must pass kWaitForInput on all three waits. The key typed on the
  // third wake ends them.
  for (const bool mouseToo : {false, true}) {
    test::FakeClock clock;
    EarlyWakePort port(clock, 3);
    TextConsole console(port, clock);
    MouseEvent mouse;
    EXPECT_EQ(mouseToo ? console.pollKey(mouse) : console.waitKey(), "k");
    EXPECT_EQ(port.waits, std::vector<int>(3, kWaitForInput)) << "mouse " << mouseToo;
  }
}

}  // namespace
}  // namespace duemark
