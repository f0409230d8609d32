/*
 * Feeds scripted keystrokes to enterDate on a test console and checks the date, the text and
 * day-first flag kept in the field, the echo on the screen and the number of bells. Keys have to
 * be queued before the run, because enterDate keeps reading until a date is accepted or the run
 * stops, when it returns false. Opening a field rings the bell once, so a count of one means that
 * nothing was refused or restarted.
 */
#include "editing/date_entry_field.h"

#include <gtest/gtest.h>

#include <string>

#include "support/harness.h"

namespace duemark {
namespace {

using test::Rig;
using test::rowText;
using test::textAt;
namespace keys = test::keys;

// The keyboard-add field: colour 6 on row 24 from column 54.
struct AddField {
  Rig rig;
  // The 14-character label starts in column 54 and gets a colon and a blank, so it fills columns
  // 54-69. Typing starts in column 70, with ten columns left up to column 79.
  DateEntryField field{"ENTER DUE DATE", 24, 54, "", false};
  CalendarDate date;
  AddField() {
    rig.console.setColor(6, 1);
    rig.console.moveTo(1, 1);
    // A marker for scrolling: if the field pushed the screen up a line, this text would no longer
    // be in row 1.
    rig.console.write("top row stays");
  }
  bool run() { return enterDate(rig.console, field, date); }
  std::string typed() const { return textAt(rig.console, 24, 70, 79); }
};

TEST(DateEntryField, TypedKeysGiveTheDateAndTheirEcho) {
  struct Case {
    std::string keys;
    CalendarDate date;
    std::string echo;  // columns 70-79
    bool dayFirst;
  };
  const Case cases[] = {
      {"3-5-84", {3, 5, 1984}, "3-5-84    ", false},
      {"3.5.84", {5, 3, 1984}, "3.5.84    ", true},
      {"5 mar 84", {3, 5, 1984}, "5 MAR 84  ", false},
      {"12/25/2026", {12, 25, 2026}, "12/25/2026", false},
      // A year below 100 takes the window whatever its number of digits.
      {"3-5-085", {3, 5, 1985}, "3-5-085   ", false},
      {"5.3.005", {3, 5, 2005}, "5.3.005   ", true},
  };
  for (const Case& c : cases) {
    AddField f;
    f.rig.port.type(c.keys).press(keys::Enter);
    ASSERT_TRUE(f.run()) << c.keys;
    EXPECT_EQ(f.date, c.date) << c.keys;
    EXPECT_EQ(f.typed(), c.echo);
    // The stored text is the upper-case echo without its padding. Cutting at the typed length
    // works because no case here is longer than ten columns.
    EXPECT_EQ(f.field.entryText, c.echo.substr(0, c.keys.size()));
    EXPECT_EQ(f.field.dayFirstOrder, c.dayFirst);
    EXPECT_EQ(textAt(f.rig.console, 24, 54, 69), "ENTER DUE DATE: ");
    EXPECT_EQ(f.rig.port.bellTimes.size(), 1u) << "only the field's opening beep";
  }
}

TEST(DateEntryField, BackspaceRestartsAndForgetsThePoint) {
  AddField f;
  // The point switches the field to day first, and Backspace must undo that as well as empty the
  // text. Otherwise 3-5-84 would be read as 3 May. The second bell is the restart's.
  f.rig.port.type("3.").press(keys::Backspace).type("3-5-84").press(keys::Enter);
  ASSERT_TRUE(f.run());
  EXPECT_EQ(f.date, (CalendarDate{3, 5, 1984}));  // month first again
  EXPECT_FALSE(f.field.dayFirstOrder);
  EXPECT_EQ(f.typed(), "3-5-84    ");
  EXPECT_EQ(f.rig.port.bellTimes.size(), 2u);
}

TEST(DateEntryField, ExtendedKeyClearsTheField) {
  AddField f;
  // The dropped text holds a point too, so a month-first result shows that the arrow key resets
  // the order as well.
  f.rig.port.type("12.25").press(keys::Right).type("3-5-84").press(keys::Enter);
  ASSERT_TRUE(f.run());
  EXPECT_EQ(f.date, (CalendarDate{3, 5, 1984}));
  EXPECT_EQ(f.typed(), "3-5-84    ");
  EXPECT_EQ(f.rig.port.bellTimes.size(), 2u);
}

TEST(DateEntryField, RefusedKeysBeepAndKeepTheText) {
  AddField f;
  // Escape, tab, brace, tilde, 7F and E9 are the six refused keys. The 3-5 typed before them has
  // to survive, since -84 merely completes it.
  f.rig.port.type("3-5").press(keys::Escape).type("\t{~\x7f\xe9").type("-84").press(keys::Enter);
  ASSERT_TRUE(f.run());
  EXPECT_EQ(f.date, (CalendarDate{3, 5, 1984}));
  EXPECT_EQ(f.typed(), "3-5-84    ");
  EXPECT_EQ(f.rig.port.bellTimes.size(), 7u);  // the opening one and six refusals
}

TEST(DateEntryField, RefusedDateGivesAFreshField) {
  for (const char* refused : {"", "2-30-84", "13-1-84", "1-1-1979"}) {
    AddField f;
    f.rig.port.type(refused).press(keys::Enter).type("3-5-84").press(keys::Enter);
    ASSERT_TRUE(f.run()) << refused;
    EXPECT_EQ(f.date, (CalendarDate{3, 5, 1984}));
    EXPECT_EQ(textAt(f.rig.console, 24, 54, 79), "ENTER DUE DATE: 3-5-84    ");
    EXPECT_EQ(f.rig.port.bellTimes.size(), 2u);
  }
}

TEST(DateEntryField, RefusalWritesItsMessageAtTheLabel) {
  // A break pressed while the refusal is being answered stops the run at the
  // restart's beep, before the label covers the message again; the two line
  // ends of the stop carry the message up two rows.
  AddField f;
  f.rig.port.press(keys::Enter, keys::BreakWhileBusy);
  EXPECT_FALSE(f.run());
  EXPECT_EQ(f.rig.console.endReason(), EndReason::Break);
  // The message is 16 characters long, exactly as wide as the label with its colon and blank, so
  // the label covers it completely when written again.
  EXPECT_EQ(textAt(f.rig.console, 22, 54, 69), "**invalid date**");
  EXPECT_EQ(textAt(f.rig.console, 23, 1, 7), "*Break*");
}

TEST(DateEntryField, BlanksUpToColumn79AndLeavesColumn80) {
  AddField f;
  f.rig.console.moveTo(24, 40);
  f.rig.console.write("keep these ...");  // columns 40-53
  f.rig.port.press(keys::Enter);          // a refusal, then the script runs out
  EXPECT_FALSE(f.run());
  EXPECT_EQ(textAt(f.rig.console, 24, 40, 53), "keep these ...");
  EXPECT_EQ(textAt(f.rig.console, 24, 54, 80), "ENTER DUE DATE: " + std::string(11, ' '));
  // Attribute 22 is colour 6 on background 1: 6 + 16 * 1.
  for (int column = 54; column <= 79; ++column)
    EXPECT_EQ(f.rig.console.attributeAt(24, column), 22) << column;
  EXPECT_EQ(f.rig.console.attributeAt(24, 80), 7) << "column 80 never written";
  EXPECT_EQ(f.rig.console.cursorColumn(), 70);
}

TEST(DateEntryField, ALongerTextScrollsItsEchoAndNeverReachesColumn80) {
  struct Case {
    std::string keys;
    CalendarDate date;
    std::string echo;  // columns 70-79: the text's last ten characters
  };
  const Case cases[] = {
      {"15 mar 1985", {3, 15, 1985}, "5 MAR 1985"},
      {"25 DEC 1984", {12, 25, 1984}, "5 DEC 1984"},
      {"DECEMBER 25, 1984", {12, 25, 1984}, "R 25, 1984"},
      {"september 30, 2079", {9, 30, 2079}, "R 30, 2079"},
      {"0000000000000025 DEC 1984", {12, 25, 1984}, "5 DEC 1984"},
  };
  for (const Case& c : cases) {
    AddField f;
    f.rig.port.type(c.keys).press(keys::Enter);
    ASSERT_TRUE(f.run()) << c.keys;
    EXPECT_EQ(f.date, c.date) << c.keys;
    // Compared by length because lower-case input is stored in upper case. The whole text is kept
    // although ten characters show.
    EXPECT_EQ(f.field.entryText.size(), c.keys.size()) << c.keys;
    EXPECT_EQ(textAt(f.rig.console, 24, 54, 79), "ENTER DUE DATE: " + c.echo) << c.keys;
    EXPECT_EQ(f.rig.console.attributeAt(24, 80), 7) << c.keys << ": column 80 never written";
    EXPECT_EQ(textAt(f.rig.console, 1, 1, 13), "top row stays") << c.keys << ": nothing scrolled";
    EXPECT_EQ(f.rig.port.bellTimes.size(), 1u) << c.keys << ": no key refused";
  }
}

TEST(DateEntryField, ARefusedLongTextGivesAFreshField) {
  AddField f;
  f.rig.port.type("DECEMBER 32, 1984").press(keys::Enter).type("3-5-84").press(keys::Enter);
  ASSERT_TRUE(f.run());
  EXPECT_EQ(f.date, (CalendarDate{3, 5, 1984}));
  EXPECT_EQ(textAt(f.rig.console, 24, 54, 79), "ENTER DUE DATE: 3-5-84    ");
  EXPECT_EQ(f.rig.port.bellTimes.size(), 2u);
}

TEST(DateEntryField, LongFieldFromColumnOneScrollsWithinColumn79) {
  Rig rig;
  rig.console.moveTo(1, 1);
  rig.console.write("top row stays");
  DateEntryField field{"ENTER DATE", 24, 1, "", false};
  // Typing starts in column 13: 67 characters show, the last in column 79.
  const std::string typed = "DEC" + std::string(61, 'R') + " 25 84";
  rig.port.type(typed).press(keys::Enter);
  CalendarDate date;
  ASSERT_TRUE(enterDate(rig.console, field, date));
  EXPECT_EQ(date, (CalendarDate{12, 25, 1984}));
  EXPECT_EQ(field.entryText, typed);
  EXPECT_EQ(textAt(rig.console, 24, 1, 80), "ENTER DATE: " + typed.substr(typed.size() - 67) + " ");
  EXPECT_EQ(rig.console.attributeAt(24, 80), 7);
  EXPECT_EQ(rig.port.bellTimes.size(), 1u);
  EXPECT_EQ(textAt(rig.console, 1, 1, 13), "top row stays") << "nothing scrolled";
}

TEST(DateEntryField, ReturnsWhenTheRunStops) {
  AddField f;
  f.rig.port.type("3-5");
  // No Enter is scripted, so the run stops inside the field; the false result tells this apart
  // from an accepted date.
  EXPECT_FALSE(f.run());
  EXPECT_EQ(f.typed(), "3-5       ");
}

}  // namespace
}  // namespace duemark
