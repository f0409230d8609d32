/*
 * Drives the entry fields on console row 24 with scripted keys and checks what they return, leave
 * in the session and show on the screen. Each case builds its own PageRig, queues its keys on the
 * port, calls one field function and then compares the result, the session, the echoed columns,
 * their colours and the beeps. Keys are queued before the call, so a field that wants more than it
 * was given sees the run stop, which the name and amount fields answer with Abandon. Keys still
 * pending afterwards show where a field stopped reading.
 */
#include "editing/prompt_fields.h"

#include <gtest/gtest.h>

#include "page_rig.h"

namespace duemark::test {
namespace {

// One run of enterNameCode. A clean entry already counts one beep, and each refused key or
// Backspace adds one: 'A', '[', 'B', Enter gives 2. `keysLeft` proves that the third letter ends
// the field without Enter, as the 'X' after "RnT" stays queued.
struct NameCase {
  const char* name;
  std::vector<ScriptKey> keys;
  FieldResult result;
  std::string entered;
  int beeps;
  std::string echoed;  // columns 27-29 afterwards
  std::size_t keysLeft;
};

// The cast to an unsigned byte keeps a char above 127 from becoming a negative code.
ScriptKey key(char c) { return {Keystroke{static_cast<std::uint8_t>(c), 0}, false}; }

TEST(NameCodeField, TakesUpToThreeLettersAsTyped) {
  const NameCase cases[] = {
      {"two small letters",
       {key('a'), key('b'), keys::Enter},
       FieldResult::Done,
       "ab",
       1,
       "ab ",
       0},
      {"the third letter ends it",
       {key('R'), key('n'), key('T'), key('X')},
       FieldResult::Done,
       "RnT",
       1,
       "RnT",
       1},
      {"Enter first abandons", {keys::Enter, key('A')}, FieldResult::Abandon, "", 1, "   ", 1},
      {"a bracket beeps",
       {key('A'), key('['), key('B'), keys::Enter},
       FieldResult::Done,
       "AB",
       2,
       "AB ",
       0},
      {"an arrow key beeps",
       {key('A'), keys::Left, keys::Enter},
       FieldResult::Done,
       "A",
       2,
       "A  ",
       0},
      {"digits beep", {key('1'), key('A'), keys::Enter}, FieldResult::Done, "A", 2, "A  ", 0},
      {"Backspace starts over",
       {key('A'), key('B'), keys::Backspace, key('X'), keys::Enter},
       FieldResult::Done,
       "X",
       2,
       "X  ",
       0},
      {"Backspace then Enter abandons",
       {key('A'), keys::Backspace, keys::Enter},
       FieldResult::Abandon,
       "",
       2,
       "   ",
       0},
      {"the run stopping abandons", {key('A')}, FieldResult::Abandon, "A", 1, "A  ", 0},
  };
  for (const NameCase& c : cases) {
    PageRig page;
    page.console().moveTo(24, 1);
    // The filler makes leftovers visible: the field must blank what it does not write itself, or a
    // '#' shows up in the checks below.
    page.console().write(std::string(79, '#'));  // column 80 would scroll
    for (const ScriptKey& k : c.keys) page.port().press(k);
    EXPECT_EQ(enterNameCode(page.session), c.result) << c.name;
    EXPECT_EQ(page.session.enteredName, c.entered) << c.name;
    EXPECT_EQ(page.beeps(), c.beeps) << c.name;
    EXPECT_EQ(page.port().pending(), c.keysLeft) << c.name;
    EXPECT_EQ(textAt(page.console(), 24, 1, 26), " ENTER 3 LETTER NAME CODE:") << c.name;
    EXPECT_EQ(textAt(page.console(), 24, 27, 29), c.echoed) << c.name;
    EXPECT_EQ(textAt(page.console(), 24, 30, 79), std::string(50, ' ')) << c.name;
    // 128 is the blink bit, 16 is background colour 1 and 7 the foreground, 151 together.
    EXPECT_EQ(page.console().attributeAt(24, 1), 128 + 16 + 7) << c.name;
    EXPECT_EQ(foregroundAt(page.console(), 24, 7), 6) << c.name;
    // With nothing echoed, column 27 holds a blank, so there is no letter whose colour could be
    // checked.
    if (c.echoed[0] != ' ') {
      EXPECT_EQ(foregroundAt(page.console(), 24, 27), 7) << c.name;
    }
  }
}

// One run of enterAmount. The three key parts are queued in order, so "12", Backspace, "3\r" must
// end as 3 with the earlier digits gone from the echo.
struct AmountCase {
  const char* name;
  std::string typed;
  std::vector<ScriptKey> extra;  // pressed after the typed text, then `after` typed
  std::string after;
  float amount;
  int beeps;
  std::string echoed;  // columns 47-52 afterwards
  std::size_t keysLeft;
};

// Unlike the name field, Enter at once is a valid answer here and gives 0 with Done. The echo and
// the number may differ: "1.2.3" stays on the screen as typed while the amount is 1.2. A refused
// letter is neither echoed nor counted, so "1x2" gives 12.
TEST(AmountField, TakesUpToSixDigitsAndPoints) {
  const AmountCase cases[] = {
      {"an amount", "12.5\r", {}, "", 12.5f, 1, "12.5  ", 0},
      {"Enter at once gives 0", "\r", {}, "", 0, 1, "      ", 0},
      {"a second point ends the number", "1.2.3\r", {}, "", 1.2f, 1, "1.2.3 ", 0},
      {"the sixth character ends it", "1234567", {}, "", 123456, 1, "123456", 1},
      {"a letter beeps", "1x2\r", {}, "", 12, 2, "12    ", 0},
      {"Backspace empties the amount and its echo",
       "12",
       {keys::Backspace},
       "3\r",
       3,
       2,
       "3     ",
       0},
      {"an arrow key empties like Backspace", "45", {keys::Up}, "6\r", 6, 2, "6     ", 0},
      {"F12 empties like F1", "1234", {keys::ext(134)}, "7\r", 7, 2, "7     ", 0},
  };
  for (const AmountCase& c : cases) {
    PageRig page;
    page.port().type(c.typed);
    for (const ScriptKey& k : c.extra) page.port().press(k);
    page.port().type(c.after);
    EXPECT_EQ(enterAmount(page.session), FieldResult::Done) << c.name;
    // Exact comparison holds because the expected values are floats too, such as 1.2f rather than
    // the double 1.2.
    EXPECT_EQ(page.session.enteredAmount, c.amount) << c.name;
    EXPECT_EQ(page.beeps(), c.beeps) << c.name;
    EXPECT_EQ(page.port().pending(), c.keysLeft) << c.name;
    EXPECT_EQ(textAt(page.console(), 24, 31, 46), " ENTER AMOUNT: $") << c.name;
    EXPECT_EQ(textAt(page.console(), 24, 47, 52), c.echoed) << c.name;
    EXPECT_EQ(foregroundAt(page.console(), 24, 31), 6) << c.name;
    EXPECT_EQ(foregroundAt(page.console(), 24, 47), 7) << c.name;
  }
}

// The digits come without Enter and are fewer than six, so only the end of the keys can end the
// field.
TEST(AmountField, AbandonsOnlyWhenTheRunStops) {
  PageRig page;
  page.port().type("12");
  EXPECT_EQ(enterAmount(page.session), FieldResult::Abandon);
}

// readAmountKeys writes no prompt at first: the caller puts its own on the row and empties
// `entryText` beforehand. Backspace drops that position and begins again behind the standard
// prompt at column 31.
TEST(AmountKeys, ReadBehindTheCallersPromptAndRestartAtTheStandardOne) {
  PageRig page;
  EditSession& s = page.session;
  page.console().moveTo(24, 50);
  page.console().write(" ENTER NEW AMOUNT: $");
  s.entryText.clear();
  page.port().type("78").press(keys::Backspace).type("9\r");
  EXPECT_EQ(readAmountKeys(s), FieldResult::Done);
  EXPECT_EQ(s.enteredAmount, 9.0f);
  // The caller's prompt fills columns 50 to 69, so the rejected "78" stood in 70 and 71 and must
  // now be blank.
  EXPECT_EQ(textAt(page.console(), 24, 50, 71), " ENTER NEW AMOUNT: $  ");
  EXPECT_EQ(textAt(page.console(), 24, 31, 47), " ENTER AMOUNT: $9");
  EXPECT_EQ(page.beeps(), 1);
}

// `yes` and `no` both false with Done means that some other key was stored, which callers can tell
// from either answer.
struct AnswerCase {
  const char* name;
  ScriptKey answer;
  FieldResult result;
  bool yes, no;
};

// Escape, Backspace and extended keys count as N, while other characters are kept as neither. Code
// 9+32 is 41, a ')', and must not be taken for one of the special keys through case folding.
TEST(Confirmation, AnswersYNOrNeitherAndEnterAbandons) {
  const AnswerCase cases[] = {
      {"Y", key('Y'), FieldResult::Done, true, false},
      {"y", key('y'), FieldResult::Done, true, false},
      {"N", key('N'), FieldResult::Done, false, true},
      {"n", key('n'), FieldResult::Done, false, true},
      {"x", key('x'), FieldResult::Done, false, false},
      {"9", key('9'), FieldResult::Done, false, false},
      {"space", key(' '), FieldResult::Done, false, false},
      {"Escape", keys::Escape, FieldResult::Done, false, true},
      {"Backspace", keys::Backspace, FieldResult::Done, false, true},
      {"code 9+32", key(9 + 32), FieldResult::Done, false, false},
      {"an extended key", keys::Right, FieldResult::Done, false, true},
      {"Enter", keys::Enter, FieldResult::Abandon, false, false},
  };
  for (const AnswerCase& c : cases) {
    PageRig page;
    EditSession& s = page.session;
    s.enteredName = "RNT";
    s.enteredAmount = 12.5f;
    s.workDate = {3, 12, 1985};
    // A stale "Y" is put here so that a field failing to store the new key would pass for a yes in
    // the N and neither cases.
    s.lastKey = "Y";
    page.console().moveTo(24, 1);
    page.console().write(std::string(79, '#'));  // column 80 would scroll
    page.port().press(c.answer);
    EXPECT_EQ(confirmBill(s), c.result) << c.name;
    if (c.result == FieldResult::Done) {
      EXPECT_EQ(s.lastKey == "Y", c.yes) << c.name;
      EXPECT_EQ(s.lastKey == "N", c.no) << c.name;
      EXPECT_FALSE(s.lastKey.empty()) << c.name;
    }
    // Comparing all 79 columns also proves that no '#' is left behind the question.
    EXPECT_EQ(textAt(page.console(), 24, 1, 79), confirmation("RNT", " $12.50", " 3 / 12 / 1985 "))
        << c.name;
    EXPECT_EQ(foregroundAt(page.console(), 24, 19), 6) << c.name;
    EXPECT_EQ(foregroundAt(page.console(), 24, 53), 7) << c.name;
    EXPECT_EQ(page.beeps(), 0) << c.name;
  }
}

TEST(PromptLine, ClearingBlanksColumnsOneTo79AndReturnsToColumnOne) {
  PageRig page;
  page.console().moveTo(24, 1);
  page.console().write(std::string(79, '#'));  // column 80 would scroll
  clearPromptLine(page.session);
  EXPECT_EQ(textAt(page.console(), 24, 1, 79), std::string(79, ' '));
  EXPECT_EQ(page.console().cursorRow(), 24);
  EXPECT_EQ(page.console().cursorColumn(), 1);
  EXPECT_EQ(textAt(page.console(), 23, 1, 3), " \xC8\xCD");  // the page is not scrolled
}

}  // namespace
}  // namespace duemark::test
