/*
 * Checks clicks and the wheel on the calendar page, mainly by comparing two runs. One rig gets
 * mouse events; its twin gets the keys, or the first day, that should lead to the same result.
 * Both are scripted and run to the end of their scripts, and then their screens, and where it
 * matters their cursors and bells, have to agree. The step from a screen position to a cursor
 * position is also tested by itself.
 */
#include <gtest/gtest.h>

#include <optional>

#include "dates/date_rules.h"
#include "editing/page_view.h"
#include "page_rig.h"

namespace duemark::test {
namespace {

// A clicked screen position and the cursor position it should give, or nullopt where a click
// points at nothing.
struct PlaceCase {
  int row, column;
  std::optional<CursorPlace> place;
};

TEST(PageMouse, AClickPointsAtTheNearestCursorPosition) {
  // A cell has two cursor positions, 0.5 and 6 columns right of its label's column: 3.5 and 9 in
  // the first, 14.5 and 20 in the next. Column 6 is 2.5 from the left one and 3 from the right
  // one, so left wins; column 7 is 3.5 and 2 away, so right wins.
  const PlaceCase cases[] = {
      {4, 4, CursorPlace{4, 3.5f}},    // the left position itself
      {10, 20, CursorPlace{10, 20}},   // the right position itself
      {6, 6, CursorPlace{6, 3.5f}},    // nearer the left one
      {6, 7, CursorPlace{6, 9}},       // nearer the right one
      {6, 12, CursorPlace{6, 9}},      // the cell's last column
      {6, 13, CursorPlace{6, 14.5f}},  // a border: the next cell's left position is nearer
      {6, 2, CursorPlace{6, 3.5f}},    // the left frame
      {6, 79, CursorPlace{6, 75}},     // the right frame
      {8, 30, CursorPlace{7, 31}},     // a separator row: the week above
      {13, 30, CursorPlace{12, 31}},  {18, 70, CursorPlace{17, 69.5f}},
      {3, 40, CursorPlace{4, 42}},    // the frame above the cells
      {23, 75, CursorPlace{22, 75}},  // the frame below them
      {1, 20, std::nullopt},          // the frame above the weekday names
      {2, 20, std::nullopt},          // the weekday names
      {24, 20, std::nullopt},         // the prompt line
      {25, 40, std::nullopt},         // the totals
      {10, 1, std::nullopt},          // beside the grid
      {10, 80, std::nullopt},
  };
  for (const PlaceCase& c : cases) {
    const std::optional<CursorPlace> place = cursorPlaceAt(c.row, c.column);
    ASSERT_EQ(place.has_value(), c.place.has_value()) << c.row << "," << c.column;
    if (!place) continue;
    EXPECT_EQ(place->row, c.place->row) << c.row << "," << c.column;
    EXPECT_EQ(place->halfColumn, c.place->halfColumn) << c.row << "," << c.column;
  }
}

// Two sessions end on the same spot with the same screen and read-back.
void expectSameSession(PageRig& clicked, PageRig& keyed, const char* name) {
  EXPECT_EQ(clicked.session.cursor.cursorRow, keyed.session.cursor.cursorRow) << name;
  EXPECT_EQ(clicked.session.cursor.cursorHalfColumn, keyed.session.cursor.cursorHalfColumn) << name;
  EXPECT_EQ(clicked.session.cursor.cursorChar, keyed.session.cursor.cursorChar) << name;
  EXPECT_EQ(clicked.session.cursor.cursorColor, keyed.session.cursor.cursorColor) << name;
  EXPECT_EQ(screenText(clicked.console()), screenText(keyed.console())) << name;
  EXPECT_EQ(colorMap(clicked.console()), colorMap(keyed.console())) << name;
  EXPECT_EQ(clicked.beeps(), keyed.beeps()) << name;
}

// The row and column are the cursor position the click should choose, which the twin reaches by
// keys; the hint is the text expected in columns 44-59 there.
struct ClickCase {
  const char* name;
  int clickRow, clickColumn;
  int row;
  float column;
  std::string hint;
};

// The hint depends on what lies at the cursor: the left position of an unpaid bill offers D, the
// right one C, and a paid bill or a blank place A. Column 40 is 3.5 from 36.5 and 2 from 42, so
// that click takes the right position.
const ClickCase kClicks[] = {
    {"a past-due bill's name", 15, 3, 15, leftOf(3), kPaidHint},
    {"a past-due bill's amount", 15, 10, 15, rightOf(3), kChangeHint},
    {"a paid bill", 5, 16, 5, leftOf(14), kAddHint},
    {"a blank row", 21, 40, 21, rightOf(36), kAddHint},
    {"the separator under today's week", 18, 4, 17, leftOf(3), kAddHint},
};

TEST(PageMouse, AClickAtTheFirstKeyPromptStartsCursorModeThere) {
  for (const ClickCase& c : kClicks) {
    PageRig clicked, keyed;
    clicked.press(keys::click(c.clickRow, c.clickColumn));
    // startAt presses Right once to begin cursor mode and then walks. For row 15, column 9 that is
    // one more Right and 11 - 11 / 5 = 9 times Down, as the cursor skips separator rows 8 and 13.
    keyed.startAt(c.row, c.column);
    clicked.run();
    keyed.run();
    EXPECT_EQ(clicked.visits(NextScreen::CursorLoop), 1) << c.name;
    EXPECT_EQ(textAt(clicked.console(), 24, 44, 59), c.hint) << c.name;
    expectSameSession(clicked, keyed, c.name);
  }
}

TEST(PageMouse, AClickInCursorModeMovesTheMarkerAsTheKeysWould) {
  for (const ClickCase& c : kClicks) {
    PageRig clicked, keyed;
    // The keys first take the marker to row 5, column 9, so an equal screen afterwards shows that
    // the click also restored the place the marker left.
    clicked.press(keys::Right, keys::Right, keys::Down, keys::click(c.clickRow, c.clickColumn));
    keyed.startAt(c.row, c.column);
    clicked.run();
    keyed.run();
    EXPECT_EQ(textAt(clicked.console(), 24, 44, 59), c.hint) << c.name;
    expectSameSession(clicked, keyed, c.name);
  }
}

TEST(PageMouse, ClicksBesideTheCellsAreIgnoredSilently) {
  PageRig page, untouched;
  page.press(keys::click(2, 20), keys::click(24, 10), keys::click(25, 60), keys::click(12, 80));
  page.run();
  untouched.run();
  EXPECT_EQ(page.visits(NextScreen::CursorLoop), 0);
  EXPECT_EQ(screenText(page.console()), screenText(untouched.console()));
  EXPECT_EQ(page.beeps(), 0);

  PageRig moved, keyed;
  moved.press(keys::Right, keys::Right, keys::click(24, 10), keys::click(1, 5));
  keyed.press(keys::Right, keys::Right);
  moved.run();
  keyed.run();
  expectSameSession(moved, keyed, "in the loop");
}

TEST(PageMouse, TheWheelTurnsThePageAWeekAndShowsItsFirstKeyPrompt) {
  struct WheelCase {
    const char* name;
    std::vector<ScriptKey> keys;
    int weeks;
  };
  // The weeks are the net turn: back twice moves the first day from 19 to 5 February, and the page
  // must match one freshly opened on that day.
  const WheelCase cases[] = {
      {"forward at the prompt", {keys::WheelForward}, 1},
      {"back at the prompt", {keys::WheelBack}, -1},
      {"back twice", {keys::WheelBack, keys::WheelBack}, -2},
      {"forward in cursor mode", {keys::Right, keys::Down, keys::WheelForward}, 1},
      {"back and forth", {keys::WheelBack, keys::Right, keys::WheelForward}, 0},
  };
  for (const WheelCase& c : cases) {
    PageRig turned;
    for (const ScriptKey& key : c.keys) turned.press(key);
    turned.run();
    PageRig fresh(fixtureBills(), addDays(kFirstDay, 7 * c.weeks));
    fresh.run();
    EXPECT_EQ(turned.session.firstShownDate, fresh.session.firstShownDate) << c.name;
    EXPECT_EQ(screenText(turned.console()), screenText(fresh.console())) << c.name;
    EXPECT_EQ(colorMap(turned.console()), colorMap(fresh.console())) << c.name;
    EXPECT_EQ(textAt(turned.console(), 24, 1, 76), kFirstKeyPrompt) << c.name;
    EXPECT_EQ(turned.beeps(), 0) << c.name;
  }
}

TEST(PageMouse, TheWheelStopsWithTheBellWhereNoDisplayModeReaches) {
  // A page shows 28 days, so one that begins 27 days before 1 January 1980 has that date as its
  // last. At the other end it is the first day that is limited.
  const CalendarDate earliest = addDays(CalendarDate{1, 1, 1980}, -27);  // mode 3 from 1 Jan 1980
  const CalendarDate latest{12, 31, 2079};                               // mode 1 from 31 Dec 2079
  const std::pair<CalendarDate, ScriptKey> cases[] = {{earliest, keys::WheelBack},
                                                      {latest, keys::WheelForward}};
  for (const auto& [first, wheel] : cases) {
    PageRig page(fixtureBills(), first), still(fixtureBills(), first);
    page.press(wheel);
    page.run();
    still.run();
    EXPECT_EQ(page.session.firstShownDate, first);
    EXPECT_EQ(screenText(page.console()), screenText(still.console()));
    EXPECT_EQ(page.beeps(), 1);
  }
  // The same in cursor mode, which goes on where it was.
  for (const auto& [first, wheel] : cases) {
    PageRig page(fixtureBills(), first);
    // The refused wheel must not disturb the cursor: two Rights and one Down still end in row 5,
    // column 9.
    page.press(keys::Right, keys::Right, wheel, keys::Down);
    page.run();
    EXPECT_EQ(page.session.firstShownDate, first);
    EXPECT_EQ(page.beeps(), 1);
    EXPECT_EQ(page.session.cursor.cursorRow, 5);
    EXPECT_EQ(page.session.cursor.cursorHalfColumn, 9.0f);
  }
  // One week inside the limit the wheel still turns, and lands exactly on the earliest page.
  PageRig back(fixtureBills(), addDays(earliest, 7));
  back.press(keys::WheelBack);
  back.run();
  EXPECT_EQ(back.session.firstShownDate, earliest);
}

TEST(PageMouse, FieldsAndKeyboardModeIgnoreTheMouseSilently) {
  // A bill added by cursor and one in keyboard mode, with mouse events
  // before every key of the fields and of keyboard mode, end as they do
  // without them.
  struct FieldCase {
    const char* name;
    std::vector<ScriptKey> lead;  // up to the first field
    std::string_view typed;
  };
  // The cursor add types no date because the cell under the cursor gives it. The keyboard add ends
  // with Q to leave the mode.
  const FieldCase cases[] = {
      {"cursor add", {keys::Right, keys::Down, ScriptKey{Keystroke{'A', 0}}}, "AB\r5\rY"},
      {"keyboard add", {ScriptKey{Keystroke{'K', 0}}}, "AXYZ7\r3-6-85\rYQ"},
  };
  for (const FieldCase& c : cases) {
    PageRig plain, mouse;
    for (PageRig* page : {&plain, &mouse}) {
      for (const ScriptKey& key : c.lead) page->press(key);
      for (char ch : c.typed) {
        // The click is on a real cursor position, so it would move the marker if it were acted on.
        if (page == &mouse) page->press(keys::click(10, 20), keys::WheelBack);
        page->type(std::string(1, ch));
      }
      page->run();
    }
    // Rules out that the two runs agree merely because neither added a bill.
    EXPECT_EQ(plain.bills.rows.size(), fixtureBills().rows.size() + 1) << c.name;
    EXPECT_EQ(rowsOf(mouse.bills), rowsOf(plain.bills)) << c.name;
    expectSameSession(mouse, plain, c.name);
  }
}

}  // namespace
}  // namespace duemark::test
