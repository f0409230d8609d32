/*
 * Runs the cursor commands add, mark paid, change and repeat through whole scripted sessions on a
 * page of bills. A test puts the marker on a cell, types the command with its answers, and then
 * checks the bill table, the screen cells, the prompt and status rows 24 and 25, and the screens
 * visited. A script ending in Q returns to the title. One that stops earlier ends the run at the
 * open prompt, which lets a test read the question. Many tests therefore use two rigs, one for the
 * question and one for the outcome.
 */
#include "editing/cursor_commands.h"

#include <gtest/gtest.h>

#include "page_rig.h"

namespace duemark::test {
namespace {

// The first position is where the marker stands when the command is typed. The second is where the
// new bill must be drawn, which is a free line of the same cell and not always the marker's row.
struct AddCase {
  const char* name;
  int row;
  float column;
  const char* typed;  // name code, amount and answer
  Bill added;
  int lineRow, lineColumn;
  std::string line;
  int lineColor;
};

TEST(CursorAdd, AddsOnBlankSpaceAPaidLineALabelAndTodaysLabel) {
  // A name of three letters ends its field by itself, so "XYZ7.5\r" needs no Enter after the name,
  // while "ab\r" does. The answers Y, x and 7 all confirm. Bills dated up to today are drawn in
  // colour 4, and the one of 16 March in colour 6.
  const AddCase cases[] = {
      {"blank row", 6, leftOf(25), "ab\r12\rY", Bill{"ab", 12, 2, 21, 1985}, 5, 25, "ab  $12.00",
       4},
      {"paid line", 5, leftOf(14), "EL\r5\rY", Bill{"EL", 5, 2, 20, 1985}, 6, 14, "EL   $5.00", 4},
      {"label, right position", 19, rightOf(47), "XYZ7.5\rx", Bill{"XYZ", 7.5f, 3, 16, 1985}, 20,
       47, "XYZ  $7.50", 6},
      {"today's label", 14, leftOf(3), "NEW8\r7", Bill{"NEW", 8, 3, 5, 1985}, 16, 3, "NEW  $8.00",
       4},
  };
  for (const AddCase& c : cases) {
    PageRig page;
    page.startAt(c.row, c.column).type("A").type(c.typed).type("Q");
    EXPECT_EQ(page.run(), NextScreen::Title) << c.name;

    // The fixture holds five bills, and a new one goes to the end of the table, so back() is the
    // one added.
    ASSERT_EQ(page.bills.rows.size(), 6u) << c.name;
    const Bill& added = page.bills.rows.back();
    // Compared as a BillRow of the stored fields, so the case of the name counts: "ab" stays as
    // typed.
    EXPECT_EQ(BillRow(added.name, added.amount, added.month(), added.day(), added.year()),
              BillRow(c.added.name, c.added.amount, c.added.month(), c.added.day(), c.added.year()))
        << c.name;
    EXPECT_TRUE(page.bills.billsModified) << c.name;
    EXPECT_EQ(textAt(page.console(), c.lineRow, c.lineColumn, c.lineColumn + 9), c.line) << c.name;
    EXPECT_EQ(foregroundAt(page.console(), c.lineRow, c.lineColumn), c.lineColor) << c.name;
    // The common ending: the cursor where it was, the prompt with its hint,
    // the totals of the new table.
    EXPECT_EQ(page.session.cursor.cursorRow, c.row) << c.name;
    EXPECT_EQ(page.session.cursor.cursorHalfColumn, c.column) << c.name;
    EXPECT_EQ(textAt(page.console(), 24, 1, 76), withHint(kCommandPrompt, kAddHint)) << c.name;
    // Blinking colour 6 on background 1, the look of a prompt that waits for a command.
    EXPECT_EQ(page.console().attributeAt(24, 1), 128 + 16 + 6) << c.name;
    // The totals on the screen must equal totals computed afresh from the changed table, so a
    // display that was not redrawn fails here.
    EXPECT_EQ(totalsOutsideStatus(page.console()), freshTotals(page.bills)) << c.name;
    // A finished command goes back to the loop without passing through the entry screen again,
    // unlike an abandoned one.
    EXPECT_EQ(page.visits(NextScreen::CursorEntry), 1) << c.name;
  }
}

// With nothing typed after "A", the run ends inside the name field and leaves the add mode's
// status and first question on the screen.
TEST(CursorAdd, ShowsItsStatusOverTheStartOfTheLoopsStatus) {
  PageRig page;
  page.startAt(6, leftOf(25)).type("A");  // the run stops in the name field
  EXPECT_EQ(page.run(), NextScreen::End);
  EXPECT_EQ(textAt(page.console(), 25, 30, 51), "   C CURSOR ADD MODE  ");
  EXPECT_EQ(textAt(page.console(), 24, 1, 26), " ENTER 3 LETTER NAME CODE:");
}

// Where the marker stands, the command tried there, and the hint that must still be shown after
// the refusal.
struct RefusalCase {
  const char* name;
  const char* command;
  int row;
  float column;
  std::string hint;
};

// A refused command must cost nothing but a beep: no question, no change to the table, the marker
// in place and the hint of that spot kept. Upper and lower case letters are mixed because both
// must reach the same command.
TEST(CursorCommands, RefuseUnsuitableSpotsWithABeepAndAskNothing) {
  const RefusalCase cases[] = {
      {"add on an outstanding line", "A", 20, leftOf(3), kPaidHint},
      {"add on a past-due line", "a", 15, rightOf(3), kChangeHint},
      {"mark paid on a paid line", "D", 5, leftOf(14), kAddHint},
      {"mark paid on blank space", "d", 6, rightOf(25), kAddHint},
      {"change at the left of an outstanding line", "C", 20, leftOf(3), kPaidHint},
      {"change on a paid line", "c", 5, rightOf(14), kAddHint},
      {"change on a label", "C", 9, rightOf(3), kAddHint},
  };
  for (const RefusalCase& c : cases) {
    PageRig page;
    page.startAt(c.row, c.column).type(c.command).type("Q");
    EXPECT_EQ(page.run(), NextScreen::Title) << c.name;
    EXPECT_EQ(page.beeps(), 1) << c.name;
    EXPECT_EQ(rowsOf(page.bills), rowsOf(fixtureBills())) << c.name;
    EXPECT_FALSE(page.bills.billsModified) << c.name;
    EXPECT_EQ(textAt(page.console(), 24, 1, 76), withHint(kFirstKeyPrompt, c.hint)) << c.name;
    EXPECT_EQ(page.visits(NextScreen::CursorLoop), 2) << c.name;  // straight back to the loop
    EXPECT_EQ(page.session.cursor.cursorRow, c.row) << c.name;
  }
}

// The page runs past the last year a bill may have. The cell of 1 January 2080 has to refuse the
// command on its label and on the blank row below it, while its neighbour, 31 December 2079, still
// takes a bill.
TEST(CursorCommands, RefuseACellWhoseLabelIsNoDate) {
  BillTable none;
  PageRig page(none, CalendarDate{12, 20, 2079});
  // A copy taken before the keys are played, to show afterwards that the refusals drew nothing.
  const ScreenCells before = page.console().cells();
  // 1 January 2080 and its blank row below; then 31 December 2079 next to it.
  page.startAt(9, leftOf(58)).port().type("A").press(keys::Down).type("a");
  page.port().press(keys::Left, keys::Up).type("A").type("ZZ\r1\rY").type("Q");
  EXPECT_EQ(page.run(), NextScreen::Title);
  EXPECT_EQ(page.beeps(), 2 + 2);  // two refusals, then the name and amount prompts
  ASSERT_EQ(page.bills.rows.size(), 2u);
  EXPECT_EQ(page.bills.rows[1].day(), 31);
  EXPECT_EQ(page.bills.rows[1].year(), 2079);
  // Compares rows 1 to 23 only, since rows 24 and 25 hold the prompt and the status, which do
  // change. Index i lies on row i / 80 + 1.
  for (int i = 0; i < 23 * kScreenColumns; ++i) {
    if (i / 80 + 1 == 10) continue;  // the new bill's row
    ASSERT_EQ(page.console().cells()[i], before[i])
        << "row " << i / 80 + 1 << " column " << i % 80 + 1;
  }
}

// The answer at the confirmation, the keys that lead there, and whether the
// command goes on, for each of the three commands.
struct AnswerCase {
  const char* name;
  ScriptKey answer;
  bool addAndPaidGoOn;
  bool changeGoesOn;
};

// The cast to an unsigned byte keeps codes above 127 from turning negative. The second field is 0,
// as a plain character has no scan code.
ScriptKey letter(char c) { return {Keystroke{static_cast<std::uint8_t>(c), 0}, false}; }

// The answers x and 7 separate the commands: add and mark paid go on with them, change does not. A
// new answer needs a value in both columns, since all three confirmation tests walk this table.
const AnswerCase kAnswers[] = {
    {"Y", letter('Y'), true, true},
    {"y", letter('y'), true, true},
    {"N", letter('N'), false, false},
    {"n", letter('n'), false, false},
    {"x", letter('x'), true, false},
    {"7", letter('7'), true, false},
    // Keys with no character 32 below them answer no.
    {"Escape", keys::Escape, false, false},
    {"Tab", letter('\t'), false, false},
    {"an arrow key", keys::Left, false, false},
};

// After a no, the command ends the same way as after a yes, with the command prompt and its hint,
// but the table and the cell's line stay as they were.
TEST(CursorConfirmation, AddGoesOnWithAnythingButN) {
  for (const AnswerCase& c : kAnswers) {
    PageRig page;
    page.startAt(6, leftOf(25)).type("A").type("AB\r9\r").press(c.answer).type("Q");
    EXPECT_EQ(page.run(), NextScreen::Title) << c.name;
    EXPECT_EQ(page.bills.rows.size(), c.addAndPaidGoOn ? 6u : 5u) << c.name;
    EXPECT_EQ(page.bills.billsModified, c.addAndPaidGoOn) << c.name;
    EXPECT_EQ(textAt(page.console(), 5, 25, 34), c.addAndPaidGoOn ? "AB   $9.00" : "          ")
        << c.name;
    EXPECT_EQ(textAt(page.console(), 24, 1, 76), withHint(kCommandPrompt, kAddHint)) << c.name;
  }
}

TEST(CursorConfirmation, MarkPaidGoesOnWithAnythingButN) {
  for (const AnswerCase& c : kAnswers) {
    PageRig page;
    page.startAt(20, leftOf(3)).type("D").press(c.answer).type("Q");
    EXPECT_EQ(page.run(), NextScreen::Title) << c.name;
    // A paid bill is stored with its amount negated, so 12.5 becomes -12.5 and its line changes
    // from colour 6 to 3.
    EXPECT_EQ(page.bills.rows[1].amount, c.addAndPaidGoOn ? -12.5f : 12.5f) << c.name;
    EXPECT_EQ(foregroundAt(page.console(), 20, 3), c.addAndPaidGoOn ? 3 : 6) << c.name;
    // The hint follows the new state of the line: once paid, it offers adding in place of marking
    // paid.
    EXPECT_EQ(textAt(page.console(), 24, 1, 76),
              withHint(kCommandPrompt, c.addAndPaidGoOn ? kAddHint : kPaidHint))
        << c.name;
  }
}

// Only Y or y changes the amount. With any other key of the table the bill keeps 12.5, its line
// reads "GAS $12.50" again, and the table is not marked as modified.
TEST(CursorConfirmation, ChangeGoesOnOnlyWithY) {
  for (const AnswerCase& c : kAnswers) {
    PageRig page;
    page.startAt(20, rightOf(3)).type("C").type("15\r").press(c.answer).type("Q");
    EXPECT_EQ(page.run(), NextScreen::Title) << c.name;
    EXPECT_EQ(page.bills.rows[1].amount, c.changeGoesOn ? 15.0f : 12.5f) << c.name;
    EXPECT_EQ(page.bills.billsModified, c.changeGoesOn) << c.name;
    EXPECT_EQ(textAt(page.console(), 20, 3, 12), c.changeGoesOn ? "GAS $15.00" : "GAS $12.50")
        << c.name;
    EXPECT_EQ(textAt(page.console(), 24, 1, 76), withHint(kCommandPrompt, kChangeHint)) << c.name;
  }
}

// Enter at the question is not a no. It leaves the command altogether and returns to the entry
// screen, so that screen is visited twice and the marker's place is lost.
TEST(CursorConfirmation, EnterAbandonsEachCommandBackToTheFirstKeyPrompt) {
  const std::pair<std::string, float> commands[] = {
      {"A", leftOf(25)}, {"D", leftOf(3)}, {"C", rightOf(3)}};
  for (const auto& [command, column] : commands) {
    PageRig page;
    const int row = command == "A" ? 6 : 20;
    page.startAt(row, column).type(command);
    // Add and change ask for their fields first, so these must be typed before the question
    // appears. Mark paid asks at once.
    if (command == "A") page.port().type("AB\r9\r");
    if (command == "C") page.port().type("15\r");
    // Enter abandons the command, and PgDn then goes back into the cursor mode, where the marker
    // starts at the top-left label. Without PgDn the status would be the plain edit mode's.
    page.port().press(keys::Enter, keys::PgDn).type("Q");
    EXPECT_EQ(page.run(), NextScreen::Title) << command;
    EXPECT_EQ(rowsOf(page.bills), rowsOf(fixtureBills())) << command;
    EXPECT_FALSE(page.bills.billsModified) << command;
    EXPECT_EQ(page.visits(NextScreen::CursorEntry), 2) << command;
    EXPECT_EQ(textAt(page.console(), 24, 1, 76), withHint(kFirstKeyPrompt, kAddHint)) << command;
    EXPECT_EQ(textAt(page.console(), 25, 30, 51), "   CURSOR EDIT MODE   ") << command;
    EXPECT_EQ(page.session.cursor.cursorRow, 4) << command;  // back on the top-left label
    EXPECT_EQ(page.session.cursor.cursorHalfColumn, 3.5f) << command;
  }
}

// Enter on an empty name gives up before the amount is asked. Without a following PgDn the run
// stays on the entry screen, so the prompt has no hint and the status says EDIT MODE.
TEST(CursorAdd, EmptyNameCodeAbandonsBeforeTheAmount) {
  PageRig page;
  page.startAt(6, leftOf(25)).type("A").press(keys::Enter).type("Q");
  EXPECT_EQ(page.run(), NextScreen::Title);
  EXPECT_EQ(page.visits(NextScreen::CursorEntry), 2);
  EXPECT_EQ(page.beeps(), 1);  // the name field's own; no amount prompt
  EXPECT_EQ(textAt(page.console(), 24, 1, 76), kFirstKeyPrompt);
  EXPECT_EQ(textAt(page.console(), 25, 30, 51), "      EDIT MODE       ");
}

// All three ways of typing nothing or zero lead to a question that shows $0.00. Confirming it is
// allowed, yet no bill is stored and no line is drawn.
TEST(CursorAdd, AnEmptyOrZeroAmountIsConfirmedAsZeroAndAddsNothing) {
  for (const std::string amount : {"\r", "0\r", "00.00\r"}) {
    PageRig page;
    page.startAt(6, leftOf(25)).type("A").type("AB\r").type(amount);
    EXPECT_EQ(page.run(), NextScreen::End) << amount;  // stops at the confirmation
    EXPECT_EQ(textAt(page.console(), 24, 1, 79), confirmation("AB", "  $0.00", " 2 / 21 / 1985 "))
        << amount;
    EXPECT_EQ(foregroundAt(page.console(), 24, 48), 6);
    EXPECT_EQ(foregroundAt(page.console(), 24, 54), 7);  // the question

    // A second rig plays the same keys and answers Y, because the first has ended at the question.
    PageRig whole;
    whole.startAt(6, leftOf(25)).type("A").type("AB\r").type(amount).type("YQ");
    EXPECT_EQ(whole.run(), NextScreen::Title) << amount;
    EXPECT_EQ(rowsOf(whole.bills), rowsOf(fixtureBills())) << amount;
    EXPECT_FALSE(whole.bills.billsModified) << amount;
    EXPECT_EQ(textAt(whole.console(), 24, 1, 76), withHint(kCommandPrompt, kAddHint)) << amount;
    EXPECT_EQ(textAt(whole.console(), 5, 25, 34), "          ") << amount;
  }
}

// Follows one payment through the stored amount, the flag, the line, the hint and the totals.
TEST(CursorMarkPaid, FindsABillShownAs12_50AndShowsItPaidInItsRow) {
  PageRig page;
  // Taken before the run, because the payment changes the table in place. The total due must fall
  // by exactly 12.5.
  const double dueBefore = computeTotals(page.bills, kToday).totalDue;
  page.startAt(20, leftOf(3)).type("D");
  EXPECT_EQ(page.run(), NextScreen::End);
  EXPECT_EQ(textAt(page.console(), 24, 1, 79), confirmation("GAS", " $12.50", " 3 / 12 / 1985 "));

  PageRig whole;
  whole.startAt(20, leftOf(3)).type("D").type("Y").type("Q");
  EXPECT_EQ(whole.run(), NextScreen::Title);
  EXPECT_EQ(whole.bills.rows[1].amount, -12.5f);
  EXPECT_TRUE(whole.bills.rows[1].paidThisRun) << "left out of the save";
  EXPECT_TRUE(whole.bills.billsModified);
  EXPECT_EQ(textAt(whole.console(), 20, 3, 12), "GAS $12.50");
  EXPECT_EQ(foregroundAt(whole.console(), 20, 3), 3);
  EXPECT_EQ(textAt(whole.console(), 24, 44, 59), kAddHint);
  EXPECT_EQ(computeTotals(whole.bills, kToday).totalDue, dueBefore - 12.5f);
  EXPECT_EQ(totalsOutsideStatus(whole.console()), freshTotals(whole.bills));
  // Guards the check above it: if both sides still showed the totals of the untouched fixture, the
  // comparison would prove nothing.
  EXPECT_NE(totalsOutsideStatus(whole.console()), freshTotals(fixtureBills()));
}

// A label is not a bill line, but its text is read like one: the 85 of the year becomes an amount
// of $85.00 with an empty name. No bill fits, so a Y only beeps and leaves the table alone.
TEST(CursorMarkPaid, OnTodaysLabelConfirmsTheYearDigitsAndFindsNothing) {
  PageRig page;
  page.startAt(14, leftOf(3)).type("D");
  EXPECT_EQ(page.run(), NextScreen::End);
  EXPECT_EQ(textAt(page.console(), 24, 1, 79), confirmation("", " $85.00", " 3 / 5 / 1985 "));

  PageRig whole;
  whole.startAt(14, leftOf(3)).type("DYQ");
  EXPECT_EQ(whole.run(), NextScreen::Title);
  EXPECT_EQ(whole.beeps(), 1);
  EXPECT_EQ(rowsOf(whole.bills), rowsOf(fixtureBills()));
  EXPECT_EQ(textAt(whole.console(), 24, 1, 76), withHint(kCommandPrompt, kAddHint));
}

// Paid is told by a negative amount, and zero has no negative that compares below zero. The bill
// therefore keeps its colour 6 and its flag stays false, and the command ends without a beep.
TEST(CursorMarkPaid, AZeroBillStaysUnpaid) {
  BillTable table;
  table.rows = {Bill{"NIL", 0, 3, 12, 1985}};
  PageRig page(table);
  page.startAt(20, leftOf(3)).type("DYQ");
  EXPECT_EQ(page.run(), NextScreen::Title);
  EXPECT_EQ(page.bills.rows[0].amount, 0.0f);
  EXPECT_FALSE(page.bills.rows[0].paidThisRun);
  EXPECT_FALSE(page.bills.rows[0].amount < 0);
  EXPECT_EQ(foregroundAt(page.console(), 20, 3), 6);
  EXPECT_EQ(page.beeps(), 0);
}

// The fixture holds two WAT bills of $20, in rows 3 and 4 of the table. Code and amount cannot
// tell them apart, so the date of the cell must. Each case checks both amounts, to catch a command
// that changes the wrong one or both.
TEST(CursorCommands, ActOnTheBillUnderTheCursorWhenTwoShareCodeAndAmount) {
  struct Case {
    const char* keys;
    int row;
    float column;
    float firstAmount, secondAmount;
    std::string line;  // the cell's line afterwards
    int color;
  };
  const Case cases[] = {
      {"C25\rY", 20, rightOf(14), 20, 25, "WAT $25.00", 6},  // the second WAT, on 13 March
      {"DY", 20, leftOf(14), 20, -20, "WAT $20.00", 3},
      {"DY", 10, leftOf(3), -20, 20, "WAT $20.00", 3},  // the first, on 26 February
      {"C7\ry", 10, rightOf(3), 7, 20, "WAT  $7.00", 4},
  };
  for (const Case& c : cases) {
    PageRig page;
    page.startAt(c.row, c.column).type(c.keys).type("Q");
    EXPECT_EQ(page.run(), NextScreen::Title) << c.keys;
    EXPECT_EQ(page.bills.rows[3].amount, c.firstAmount) << c.keys;
    EXPECT_EQ(page.bills.rows[4].amount, c.secondAmount) << c.keys;
    // Turns the case's row back into the left edge of its cell: the 13 March cell starts at column
    // 14, the 26 February cell at column 3.
    const int labelColumn = c.row == 20 ? 14 : 3;
    EXPECT_EQ(textAt(page.console(), c.row, labelColumn, labelColumn + 9), c.line) << c.keys;
    EXPECT_EQ(foregroundAt(page.console(), c.row, labelColumn), c.color) << c.keys;
  }
}

// Bills that their cell (12 March, row 20 from column 3) shows other than
// the table holds them, and how the confirmation names each: the name code
// as the cell shows it, the amount as stored.
struct ShownOtherwise {
  Bill bill;
  std::string line;
  std::string askedName, askedAmount;
};
const ShownOtherwise kShownOtherwise[] = {
    {Bill{"ODD", 12.345f, 3, 12, 1985}, "ODD $12.35", "ODD", " $12.35"},
    {Bill{"ODD", 1.125f, 3, 12, 1985}, "ODD  $1.13", "ODD", "  $1.13"},
    {Bill{"GASX", 30, 3, 12, 1985}, "GAS $30.00", "GAS", " $30.00"},
    {Bill{"G4S", 40, 3, 12, 1985}, "G4S $40.00", "G4S", " $40.00"},
    {Bill{"g.s", 40, 3, 12, 1985}, "g.s $40.00", "g.s", " $40.00"},
    // Wider than its seven columns: they hold "%$1234.", read back as 1234.
    {Bill{"BIG", 1234.56f, 3, 12, 1985}, "BIG%$1234.", "BIG", "$1234.56"},
};

// Paying must reach the bill although its line does not match it. The RNT bill of the next day
// stands first in the table and must keep its 450, which shows that the row was really looked up.
TEST(CursorMarkPaid, PaysABillThatItsCellShowsOtherThanStored) {
  for (const ShownOtherwise& c : kShownOtherwise) {
    BillTable table;
    table.rows = {Bill{"RNT", 450, 3, 13, 1985}, c.bill};
    PageRig page(table);
    EXPECT_EQ(textAt(page.console(), 20, 3, 12), c.line) << c.line;
    page.startAt(20, leftOf(3)).type("D");
    EXPECT_EQ(page.run(), NextScreen::End) << c.line;
    EXPECT_EQ(textAt(page.console(), 24, 1, 79),
              confirmation(c.askedName, c.askedAmount, " 3 / 12 / 1985 "))
        << c.line;

    PageRig whole(table);
    whole.startAt(20, leftOf(3)).type("DYQ");
    EXPECT_EQ(whole.run(), NextScreen::Title) << c.line;
    EXPECT_EQ(whole.beeps(), 0) << c.line;
    // The stored amount is negated as it is. Paying the rounded amount would turn 12.345 into
    // -12.35.
    EXPECT_EQ(whole.bills.rows[1].amount, -c.bill.amount) << c.line;
    EXPECT_TRUE(whole.bills.rows[1].paidThisRun) << c.line;
    EXPECT_EQ(whole.bills.rows[0].amount, 450) << c.line;
    EXPECT_EQ(textAt(whole.console(), 20, 3, 12), c.line) << c.line;
    EXPECT_EQ(foregroundAt(whole.console(), 20, 3), 3) << c.line;
    EXPECT_EQ(textAt(whole.console(), 24, 44, 59), kAddHint) << c.line;
  }
}

// The question shows the new amount in place of the old one, and the name as its cell shows it.
TEST(CursorChange, ChangesABillThatItsCellShowsOtherThanStored) {
  for (const ShownOtherwise& c : kShownOtherwise) {
    BillTable table;
    table.rows = {Bill{"RNT", 450, 3, 13, 1985}, c.bill};
    PageRig page(table);
    page.startAt(20, rightOf(3)).type("C").type("5\r");
    EXPECT_EQ(page.run(), NextScreen::End) << c.line;
    EXPECT_EQ(textAt(page.console(), 24, 1, 79),
              confirmation(c.askedName, "  $5.00", " 3 / 12 / 1985 "))
        << c.line;

    PageRig whole(table);
    whole.startAt(20, rightOf(3)).type("C").type("5\rYQ");
    EXPECT_EQ(whole.run(), NextScreen::Title) << c.line;
    EXPECT_EQ(whole.bills.rows[1].amount, 5.0f) << c.line;
    // Only the amount changes: GASX keeps its fourth letter, though the question and the line show
    // GAS.
    EXPECT_EQ(whole.bills.rows[1].name, c.bill.name) << c.line;
    EXPECT_EQ(whole.bills.rows[0].amount, 450) << c.line;
    // The new amount fits its seven columns, so the line of BIG loses the "%" it had when the
    // amount was too wide.
    EXPECT_EQ(textAt(whole.console(), 20, 3, 12), c.line.substr(0, 3) + "  $5.00") << c.line;
    EXPECT_EQ(foregroundAt(whole.console(), 20, 3), 6) << c.line;
  }
}

// Bills of one day whose lines read back alike (an amount of $1000 or more
// keeps only "%$1234." in its seven columns; GASY and GAS both show GAS
// $12.35): each command acts on the bill drawn on the line under the
// marker, and its question names that bill with its stored amount.
TEST(CursorCommands, ActOnTheBillDrawnOnTheLineUnderTheMarker) {
  // These two both read "RNT%$1234." on the screen. In the cell they stand on rows 20 and 21, in
  // table order.
  const Bill rent{"RNT", 1234.5f, 3, 12, 1985}, round{"RNT", 1234, 3, 12, 1985};
  // Both amounts are cut to "%$12345", so neither the name nor the visible digits tell them apart.
  const Bill loan{"MTG", 123456, 3, 12, 1985}, part{"MTG", 12345, 3, 12, 1985};
  // GASX belongs to the next day but stands first in the table with the same shown text. It must
  // stay untouched in all three GAS cases.
  const Bill gasx{"GASX", 12.35f, 3, 13, 1985}, gasy{"GASY", 12.345f, 3, 12, 1985},
      gas{"GAS", 12.35f, 3, 12, 1985};
  const std::string date = " 3 / 12 / 1985 ";
  // One monthly repeat of a bill of 3/12 gives the single date 4/12, which is why the first and
  // last dates are the same.
  const std::string monthly = " MONTHLY x1 4/12/1985-4/12/1985 (Y/N)? ";
  // Fills the question with blanks to the 79 columns read from row 24, so leftovers of an earlier
  // prompt would show.
  const auto padded = [](std::string text) { return text + std::string(79 - text.size(), ' '); };
  struct Case {
    const char* what;
    std::vector<Bill> rows;
    int row;
    float column;
    const char* keys;  // up to the question; Y answers it
    std::string question;
    std::vector<float> amounts;  // afterwards, a repeat's new bill last
  };
  // Pairs of cases use the same bills with the marker one line lower, so the expected change moves
  // to the other bill. The repeat cases expect the new bill to carry the stored amount, 1234.5 or
  // 123456, and not the digits visible in the cell.
  const Case cases[] = {
      {"D, the $1234.50 line",
       {rent, round},
       20,
       leftOf(3),
       "D",
       confirmation("RNT", "$1234.50", date),
       {-1234.5f, 1234}},
      {"D, the $1234 line",
       {rent, round},
       21,
       leftOf(3),
       "D",
       confirmation("RNT", "$1234.00", date),
       {1234.5f, -1234}},
      {"C, the $1234.50 line",
       {rent, round},
       20,
       rightOf(3),
       "C5\r",
       confirmation("RNT", "  $5.00", date),
       {5, 1234}},
      {"R, the $1234.50 line",
       {rent, round},
       20,
       rightOf(3),
       "RM1\r",
       padded(" IS THIS CORRECT: RNT $1234.50" + monthly),
       {1234.5f, 1234, 1234.5f}},
      {"R, the $123456 line",
       {loan, part},
       20,
       leftOf(3),
       "RM1\r",
       padded(" IS THIS CORRECT: MTG $123456.00" + monthly),
       {123456, 12345, 123456}},
      {"D, GASY's line",
       {gasx, gasy, gas},
       20,
       leftOf(3),
       "D",
       confirmation("GAS", " $12.35", date),
       {12.35f, -12.345f, 12.35f}},
      {"D, GAS's line",
       {gasx, gasy, gas},
       21,
       leftOf(3),
       "D",
       confirmation("GAS", " $12.35", date),
       {12.35f, 12.345f, -12.35f}},
      {"D, GASY's line below GAS",
       {gasx, gas, gasy},
       21,
       leftOf(3),
       "D",
       confirmation("GAS", " $12.35", date),
       {12.35f, 12.35f, -12.345f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BillTable table;
    table.rows = c.rows;
    PageRig asked(table);
    asked.startAt(c.row, c.column).type(c.keys);
    EXPECT_EQ(asked.run(), NextScreen::End);
    EXPECT_EQ(textAt(asked.console(), 24, 1, 79), c.question);

    PageRig page(table);
    page.startAt(c.row, c.column).type(c.keys).type("YQ");
    EXPECT_EQ(page.run(), NextScreen::Title);
    std::vector<float> amounts;
    // Collects all amounts in table order, so that one comparison shows the right bill changed,
    // the others kept, and nothing added except by a repeat.
    for (const Bill& bill : page.bills.rows) amounts.push_back(bill.amount);
    EXPECT_EQ(amounts, c.amounts);
  }
}

TEST(CursorCommands, APaidBillThatShowsTheSameIsPassedOver) {
  // The paid GASX shows GAS $30.00 in cyan on the first row, GASY the same
  // in brown on the second: "D" there pays GASY.
  BillTable table;
  // Both lines read the same, and the bill already paid comes first, so a search that ignored the
  // sign would stop at it.
  table.rows = {Bill{"GASX", -30, 3, 12, 1985}, Bill{"GASY", 30, 3, 12, 1985}};
  PageRig page(table);
  EXPECT_EQ(textAt(page.console(), 20, 3, 12), "GAS $30.00");
  EXPECT_EQ(textAt(page.console(), 21, 3, 12), "GAS $30.00");
  page.startAt(21, leftOf(3)).type("DYQ");
  EXPECT_EQ(page.run(), NextScreen::Title);
  EXPECT_EQ(page.bills.rows[0].amount, -30);
  EXPECT_EQ(page.bills.rows[1].amount, -30);
  // The flag tells this payment from the older one, since both amounts are now -30.
  EXPECT_TRUE(page.bills.rows[1].paidThisRun);
  EXPECT_EQ(foregroundAt(page.console(), 21, 3), 3);
}

// The prompt takes 20 columns and the two digits typed so far two more. The 57 blanks after them
// complete the 79 columns and show that the line was cleared first.
TEST(CursorChange, AsksForTheNewAmountAtTheStartOfTheClearedLine) {
  PageRig page;
  page.startAt(20, rightOf(3)).type("C").type("42");
  EXPECT_EQ(page.run(), NextScreen::End);
  EXPECT_EQ(textAt(page.console(), 24, 1, 79), " ENTER NEW AMOUNT: $42" + std::string(57, ' '));
  EXPECT_EQ(foregroundAt(page.console(), 24, 2), 6);
  EXPECT_EQ(foregroundAt(page.console(), 24, 21), 7);
  EXPECT_EQ(textAt(page.console(), 25, 30, 51), "CURSOR CHANGE AMT MODE");
  EXPECT_EQ(page.beeps(), 1);
}

// Either key throws away the digits and starts a second amount prompt at column 31, to the right
// of the first.
TEST(CursorChange, BackspaceOrAnArrowBringsUpTheStandardAmountPrompt) {
  for (const ScriptKey& restart : {keys::Backspace, keys::Up}) {
    PageRig page;
    page.startAt(20, rightOf(3)).type("C").type("42").press(restart).type("3");
    EXPECT_EQ(page.run(), NextScreen::End);
    // The digits typed before the restart are gone: only the amount held shows.
    EXPECT_EQ(textAt(page.console(), 24, 1, 22), " ENTER NEW AMOUNT: $  ");
    EXPECT_EQ(textAt(page.console(), 24, 31, 47), " ENTER AMOUNT: $3");

    PageRig whole;
    whole.startAt(20, rightOf(3)).type("C").type("42").press(restart).type("3\rYQ");
    EXPECT_EQ(whole.run(), NextScreen::Title);
    // The result is 3 and not 423, so the digits typed before the restart do not reach the bill.
    EXPECT_EQ(whole.bills.rows[1].amount, 3.0f);
  }
}

}  // namespace
}  // namespace duemark::test
