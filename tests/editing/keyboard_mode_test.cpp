/*
 * Drives keyboard edit mode with scripted keys and checks the bill table, the screen, the bells
 * and the screens visited. K at the first-key prompt enters the mode, a letter there starts a
 * command, and a command that is finished or declined returns to the mode's own prompt. Hence the
 * QQ at the end of many scripts: one Q leaves the mode, the next reaches the title. Enter on an
 * empty name goes straight back to the first-key prompt, where one Q is enough. A script that
 * stops midway ends the run with that moment still on the screen to be read.
 */
#include "editing/keyboard_mode.h"

#include <gtest/gtest.h>

#include "page_rig.h"

namespace duemark::test {
namespace {

// Its 75 characters stop short of column 76, where the final point of the first-key prompt stays
// visible.
const std::string kKeyboardPrompt =
    " PRESS'A' to add a bill, 'D' to delete a bill, or 'C' to change an amount. ";

TEST(KeyboardMode, ShowsItsPromptOverTheFirstKeyPromptAndQGoesBack) {
  PageRig page;
  page.type("K");
  EXPECT_EQ(page.run(), NextScreen::End);  // waiting at the keyboard prompt
  EXPECT_EQ(textAt(page.console(), 24, 1, 76), kKeyboardPrompt + ".");
  // An attribute is the foreground plus 16 times the background, plus 128 for blinking. Column 1
  // blinks and column 7 does not.
  EXPECT_EQ(page.console().attributeAt(24, 1), 128 + 16 + 3);
  EXPECT_EQ(page.console().attributeAt(24, 7), 16 + 3);
  EXPECT_EQ(foregroundAt(page.console(), 24, 76), 6);  // the first-key prompt's point
  EXPECT_EQ(textAt(page.console(), 25, 30, 51), "  KEYBOARD EDIT MODE  ");
  EXPECT_EQ(totalsOutsideStatus(page.console()), freshTotals(page.bills));

  PageRig back;
  // The arrow and the x are refused without leaving the mode, so Keyboard is visited once. The
  // first Q returns to the first-key prompt, Down starts the cursor loop and the second Q quits
  // from there.
  back.type("K").press(keys::Right).type("xQ").press(keys::Down).type("Q");
  EXPECT_EQ(back.run(), NextScreen::Title);
  EXPECT_EQ(back.beeps(), 2);  // the arrow key once, the x once
  EXPECT_EQ(back.visits(NextScreen::Keyboard), 1);
  EXPECT_EQ(back.visits(NextScreen::CursorEntry), 2);
  EXPECT_EQ(back.visits(NextScreen::CursorLoop), 1);
}

// One bill typed through the add command, with the place and colour its line should get on the
// page.
struct AddCase {
  const char* name;
  const char* typed;  // after "KA"
  int beeps;
  bool onPage;
  int lineRow, lineColumn;
  std::string line;
  int color;
  Bill added;
};

TEST(KeyboardAdd, AddsTheBillAndShowsItInItsCellOrBeepsWhenOffThePage) {
  // A three-letter name ends its field without Enter, so ABC25 is a name and an amount, while ph
  // and ZZ need Enter first. The column follows from the date: 7 March is two days after 5 March,
  // so 3 + 2 * 11 = 25. The bill due today goes to row 16, because RNT already holds row 15, and
  // gets the past-due colour 4. Three bells are the three fields opening; the fourth tells that
  // the bill is off the page.
  const AddCase cases[] = {
      {"on the page", "ABC25\r3-7-85\rY", 3, true, 15, 25, "ABC $25.00", 6,
       Bill{"ABC", 25, 3, 7, 1985}},
      {"today", "ph\r3.5\r3-5-85\ry", 3, true, 16, 3, "ph   $3.50", 4,
       Bill{"ph", 3.5f, 3, 5, 1985}},
      {"an amount of 0", "ZZ\r\r3-9-85\rY", 3, true, 15, 47, "ZZ   $0.00", 6,
       Bill{"ZZ", 0, 3, 9, 1985}},
      {"off the page", "ABC25\r4-20-85\rY", 4, false, 0, 0, "", 0, Bill{"ABC", 25, 4, 20, 1985}},
      {"a date longer than its field", "ABC25\rMARCH 7, 1985\rY", 3, true, 15, 25, "ABC $25.00", 6,
       Bill{"ABC", 25, 3, 7, 1985}},
      {"the same off the page", "ABC25\rDECEMBER 25, 1984\rY", 4, false, 0, 0, "", 0,
       Bill{"ABC", 25, 12, 25, 1984}},
  };
  for (const AddCase& c : cases) {
    PageRig page;
    const ScreenCells before = page.console().cells();
    page.type("KA").type(c.typed).type("QQ");
    EXPECT_EQ(page.run(), NextScreen::Title) << c.name;
    ASSERT_EQ(page.bills.rows.size(), 6u) << c.name;
    const Bill& b = page.bills.rows.back();
    EXPECT_EQ(BillRow(b.name, b.amount, b.month(), b.day(), b.year()),
              BillRow(c.added.name, c.added.amount, c.added.month(), c.added.day(), c.added.year()))
        << c.name;
    EXPECT_TRUE(page.bills.billsModified) << c.name;
    EXPECT_EQ(page.beeps(), c.beeps) << c.name;
    EXPECT_EQ(page.visits(NextScreen::Keyboard), 2) << c.name;  // back to the full entry
    // Rows 1-23 must keep their cells apart from the ten columns of the new line. Index 1144, for
    // example, is row 1144 / 80 + 1 = 15 and column 1144 % 80 + 1 = 25. Rows 24 and 25 are left
    // out because the prompt and the totals change.
    for (int i = 0; i < 23 * kScreenColumns; ++i) {
      const int row = i / 80 + 1, column = i % 80 + 1;
      if (c.onPage && row == c.lineRow && column >= c.lineColumn && column < c.lineColumn + 10)
        continue;
      ASSERT_EQ(page.console().cells()[i], before[i])
          << c.name << " row " << row << " column " << column;
    }
    if (c.onPage) {
      EXPECT_EQ(textAt(page.console(), c.lineRow, c.lineColumn, c.lineColumn + 9), c.line)
          << c.name;
      EXPECT_EQ(foregroundAt(page.console(), c.lineRow, c.lineColumn), c.color) << c.name;
    }
    EXPECT_EQ(totalsOutsideStatus(page.console()), freshTotals(page.bills)) << c.name;
  }
}

TEST(KeyboardAdd, AsksForTheDueDateInBrownAfterTheAmount) {
  PageRig page;
  // The script ends after the amount, so the run stops inside the date field with its label
  // showing.
  page.type("KA").type("AB\r5\r");
  EXPECT_EQ(page.run(), NextScreen::End);
  EXPECT_EQ(textAt(page.console(), 25, 30, 51), "     KBRD ADD MODE    ");
  EXPECT_EQ(textAt(page.console(), 24, 27, 47), "AB   ENTER AMOUNT: $5");
  EXPECT_EQ(textAt(page.console(), 24, 54, 69), "ENTER DUE DATE: ");
  EXPECT_EQ(foregroundAt(page.console(), 24, 54), 6);
}

TEST(KeyboardAdd, OnlyYAddsAndAnEmptyNameGoesBackToTheFirstKeyPrompt) {
  for (const char* answer : {"N", "n", "x", "7"}) {
    PageRig page;
    page.type("KA").type("ABC25\r3-7-85\r").type(answer).type("QQ");
    EXPECT_EQ(page.run(), NextScreen::Title) << answer;
    EXPECT_EQ(rowsOf(page.bills), rowsOf(fixtureBills())) << answer;
    EXPECT_FALSE(page.bills.billsModified) << answer;
    EXPECT_EQ(page.visits(NextScreen::Keyboard), 2) << answer;
  }
  PageRig page;
  page.type("KA").press(keys::Enter).type("Q");
  EXPECT_EQ(page.run(), NextScreen::Title);
  EXPECT_EQ(page.visits(NextScreen::CursorEntry), 2);
  EXPECT_EQ(textAt(page.console(), 24, 1, 76), kFirstKeyPrompt);
  EXPECT_EQ(rowsOf(page.bills), rowsOf(fixtureBills()));
}

TEST(KeyboardMarkPaid, RepeatsUntilABillIsFoundThenMarksTheFirstMatch) {
  PageRig page;
  // An unknown code, a paid bill's amount, the amount typed as 12.5, then
  // the first of the two WAT 20 bills.
  page.type("KD").type("XXX1\r").type("TEL30\r").type("GAS12.5\rY");
  page.type("D").type("WAT20\rY").type("QQ");
  EXPECT_EQ(page.run(), NextScreen::Title);
  // Paying a bill turns its amount negative. TEL was stored as -30 from the start, which is why
  // typing 30 does not find it.
  EXPECT_EQ(page.bills.rows[1].amount, -12.5f);
  EXPECT_EQ(page.bills.rows[2].amount, -30.0f);
  EXPECT_EQ(page.bills.rows[3].amount, -20.0f);
  EXPECT_EQ(page.bills.rows[4].amount, 20.0f);
  // Only the two marked now are left out of the save; TEL came in paid.
  for (std::size_t row : {1u, 2u, 3u, 4u})
    EXPECT_EQ(page.bills.rows[row].paidThisRun, row == 1 || row == 3) << row;
  EXPECT_EQ(foregroundAt(page.console(), 20, 3), 3);   // GAS, paid
  EXPECT_EQ(foregroundAt(page.console(), 10, 3), 3);   // the first WAT
  EXPECT_EQ(foregroundAt(page.console(), 20, 14), 6);  // the second WAT untouched
  EXPECT_EQ(page.beeps(), 4 * 2 + 2);  // four name and amount fields, two bills not found
  EXPECT_TRUE(page.bills.billsModified);
}

// A bill's code and amount typed as its cell shows them, where the table
// holds them otherwise; each bill on 12 March (row 20, column 3).
struct TypedAsShown {
  Bill bill;
  const char* typed;  // name code and amount
  std::string line;
};
// 12.345 and 8.125 are typed as rounded to cents, 12.35 and 8.13. GASX is typed by the three
// letters its cell shows. G4S is typed without its digit, and the two letters left need Enter to
// end the name.
const TypedAsShown kTypedAsShown[] = {
    {Bill{"ODD", 12.345f, 3, 12, 1985}, "ODD12.35\r", "ODD $12.35"},
    {Bill{"ODD", 8.125f, 3, 12, 1985}, "ODD8.13\r", "ODD  $8.13"},
    {Bill{"GASX", 30, 3, 12, 1985}, "GAS30\r", "GAS $30.00"},
    {Bill{"G4S", 40, 3, 12, 1985}, "GS\r40\r", "G4S $40.00"},
};

TEST(KeyboardMarkPaid, FindsABillByTheCodeAndAmountItsCellShows) {
  for (const TypedAsShown& c : kTypedAsShown) {
    BillTable table;
    table.rows = {c.bill};
    PageRig page(table);
    EXPECT_EQ(textAt(page.console(), 20, 3, 12), c.line) << c.typed;
    page.type("KD").type(c.typed).type("YQQ");
    EXPECT_EQ(page.run(), NextScreen::Title) << c.typed;
    // The stored amount changes its sign, so the first bill becomes -12.345 although 12.35 was
    // typed.
    EXPECT_EQ(page.bills.rows[0].amount, -c.bill.amount) << c.typed;
    EXPECT_TRUE(page.bills.rows[0].paidThisRun) << c.typed;
    EXPECT_EQ(page.beeps(), 2) << c.typed;  // the name and amount fields' own: found at once
    EXPECT_EQ(foregroundAt(page.console(), 20, 3), 3) << c.typed;
  }
}

TEST(KeyboardChange, FindsABillByTheCodeAndAmountItsCellShows) {
  for (const TypedAsShown& c : kTypedAsShown) {
    BillTable table;
    table.rows = {c.bill};
    PageRig page(table);
    page.type("KC").type(c.typed).type("Y7\rYQQ");
    EXPECT_EQ(page.run(), NextScreen::Title) << c.typed;
    EXPECT_EQ(page.bills.rows[0].amount, 7.0f) << c.typed;
    EXPECT_EQ(textAt(page.console(), 20, 3, 12), c.line.substr(0, 3) + "  $7.00") << c.typed;
  }
}

TEST(KeyboardMarkPaid, TakesAnExactMatchFirstThenTheFirstThatShowsSoInTableOrder) {
  // Typed GAS and 12.35 three times: GAS 12.35 itself first, though later
  // in the table; then GASX and GASY, which both show GAS $12.35, in table
  // order; the fourth search finds nothing left unpaid.
  BillTable table;
  table.rows = {Bill{"GASX", 12.345f, 3, 13, 1985}, Bill{"GASY", 12.35f, 3, 12, 1985},
                Bill{"GAS", 12.35f, 3, 14, 1985}};
  // Entry n holds the amounts after n + 1 searches, in table order.
  const std::vector<float> paidAfter[] = {
      {12.345f, 12.35f, -12.35f}, {-12.345f, 12.35f, -12.35f}, {-12.345f, -12.35f, -12.35f}};
  for (std::size_t searches = 1; searches <= 3; ++searches) {
    // Each count of searches starts from the unpaid table again, since the rig takes its own copy.
    PageRig page(table);
    page.type("K");
    for (std::size_t i = 0; i < searches; ++i) page.type("DGAS12.35\rY");
    page.type("QQ");
    EXPECT_EQ(page.run(), NextScreen::Title) << searches;
    for (std::size_t row = 0; row < 3; ++row)
      EXPECT_EQ(page.bills.rows[row].amount, paidAfter[searches - 1][row])
          << searches << " " << row;
  }
  PageRig none(table);
  none.type("K").type("DGAS12.35\rY").type("DGAS12.35\rY").type("DGAS12.35\rY");
  none.type("DGAS12.35\r").press(keys::Enter).type("Q");
  EXPECT_EQ(none.run(), NextScreen::Title);
  EXPECT_EQ(none.beeps(), 4 * 2 + 1 + 1);  // four searches, one not found, then the name field
}

TEST(KeyboardMarkPaid, ShowsTheBillsDueDateAndGoesBackUnlessY) {
  PageRig page;
  page.type("KD").type("WAT20\r");
  EXPECT_EQ(page.run(), NextScreen::End);
  EXPECT_EQ(textAt(page.console(), 24, 1, 79), confirmation("WAT", " $20.00", " 2 / 26 / 1985 "));
  EXPECT_EQ(textAt(page.console(), 25, 30, 51), "   KBRD DELETE MODE   ");

  PageRig no;
  no.type("KD").type("WAT20\rx").type("QQ");
  EXPECT_EQ(no.run(), NextScreen::Title);
  EXPECT_EQ(rowsOf(no.bills), rowsOf(fixtureBills()));
  EXPECT_EQ(no.visits(NextScreen::Keyboard), 2);
}

// A bill found by what its cell shows: the question names it as the cell
// shows its name code and as its amount is stored, and a repeat copies that.
TEST(KeyboardMode, NamesTheFoundBillAsStoredInItsQuestion) {
  struct Case {
    Bill bill;
    const char* keys;  // up to the question
    std::string question;
    std::vector<float> amounts;  // after Y, a repeat's new bill last
  };
  const std::string repeated = " MONTHLY x1 4/12/1985-4/12/1985 (Y/N)? ";
  // The first two cases find the bill by typing 1234, although 1234.50 is stored and asked about.
  // R with M1 asks for one monthly repeat, so its first and last dates are both 12 April. That
  // question fills 30 + 39 columns and is padded with 10 blanks to column 79.
  const Case cases[] = {
      {Bill{"RNT", 1234.5f, 3, 12, 1985},
       "KDRNT1234\r",
       confirmation("RNT", "$1234.50", " 3 / 12 / 1985 "),
       {-1234.5f}},
      {Bill{"RNT", 1234.5f, 3, 12, 1985},
       "KRRNT1234\rM1\r",
       " IS THIS CORRECT: RNT $1234.50" + repeated + std::string(79 - 30 - repeated.size(), ' '),
       {1234.5f, 1234.5f}},
      {Bill{"G4S", 40, 3, 12, 1985},
       "KDGS\r40\r",
       confirmation("G4S", " $40.00", " 3 / 12 / 1985 "),
       {-40}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    BillTable table;
    table.rows = {c.bill};
    // Two runs start from the same table: this one stops at the question so that it can be read,
    // the next one answers Y.
    PageRig asked(table);
    asked.type(c.keys);
    EXPECT_EQ(asked.run(), NextScreen::End);
    EXPECT_EQ(textAt(asked.console(), 24, 1, 79), c.question);

    PageRig page(table);
    page.type(c.keys).type("YQQ");
    EXPECT_EQ(page.run(), NextScreen::Title);
    // Paying leaves one negative amount; a repeat leaves the first bill as it was and appends
    // another with the same amount.
    std::vector<float> amounts;
    for (const Bill& bill : page.bills.rows) amounts.push_back(bill.amount);
    EXPECT_EQ(amounts, c.amounts);
  }
}

TEST(KeyboardMarkPaid, AnEmptyNameAbandonsTheRepeats) {
  PageRig page;
  page.type("KD").type("XXX1\r").press(keys::Enter).type("Q");
  EXPECT_EQ(page.run(), NextScreen::Title);
  EXPECT_EQ(rowsOf(page.bills), rowsOf(fixtureBills()));
  EXPECT_EQ(page.visits(NextScreen::CursorEntry), 2);
  EXPECT_EQ(textAt(page.console(), 24, 1, 76), kFirstKeyPrompt);
  EXPECT_EQ(textAt(page.console(), 25, 30, 51), "      EDIT MODE       ");
}

TEST(KeyboardChange, AsksForTheNewAmountBesideTheFirstConfirmation) {
  PageRig page;
  page.type("KC").type("GAS12.5\rY").type("20");
  EXPECT_EQ(page.run(), NextScreen::End);
  const std::string first = confirmation("GAS", " $12.50", " 3 / 12 / 1985 ");
  // The question up to the end of the date takes 18 + 3 + 3 + 7 + 3 + 15 = 49 columns. The new
  // prompt starts in column 50, so it covers the (Y/N)? part while the bill stays readable.
  EXPECT_EQ(textAt(page.console(), 24, 1, 49), first.substr(0, 49));
  EXPECT_EQ(textAt(page.console(), 24, 50, 71), " ENTER NEW AMOUNT: $20");
  EXPECT_EQ(foregroundAt(page.console(), 24, 50), 6);
  // Column 70 holds the first typed digit, in colour 7 against the label's 6.
  EXPECT_EQ(foregroundAt(page.console(), 24, 70), 7);
  EXPECT_EQ(textAt(page.console(), 25, 30, 51), " KBRD CHANGE AMT MODE ");
}

TEST(KeyboardChange, ChangesOnlyWhenBothConfirmationsAreY) {
  struct Case {
    const char* typed;
    float amount;
    std::string line;  // GAS's line on 12 March afterwards
  };
  const Case cases[] = {
      {"GAS12.5\rY20\rY", 20, "GAS $20.00"},
      {"GAS12.5\ry20\ry", 20, "GAS $20.00"},
      {"GAS12.5\rN", 12.5f, "GAS $12.50"},
      {"GAS12.5\rY20\rN", 12.5f, "GAS $12.50"},
      {"GAS12.5\rY20\rx", 12.5f, "GAS $12.50"},
      {"XX\r1\rGAS12.5\rY9\rY", 9, "GAS  $9.00"},  // not found first: the command starts over
  };
  for (const Case& c : cases) {
    PageRig page;
    page.type("KC").type(c.typed).type("QQ");
    EXPECT_EQ(page.run(), NextScreen::Title) << c.typed;
    EXPECT_EQ(page.bills.rows[1].amount, c.amount) << c.typed;
    // A declined change must not mark the table as modified. 12.5 is exact in a float, so != can
    // compare it directly.
    EXPECT_EQ(page.bills.billsModified, c.amount != 12.5f) << c.typed;
    EXPECT_EQ(textAt(page.console(), 20, 3, 12), c.line) << c.typed;
    EXPECT_EQ(page.visits(NextScreen::Keyboard), 2) << c.typed;
  }
}

TEST(KeyboardChange, BackspaceInTheNewAmountBringsUpTheStandardPrompt) {
  PageRig page;
  // Backspace drops the whole entry, not its last digit: 20, Backspace and 7 give 7 and not 27.
  page.type("KC").type("GAS12.5\rY").type("20").press(keys::Backspace).type("7\rYQQ");
  EXPECT_EQ(page.run(), NextScreen::Title);
  EXPECT_EQ(page.bills.rows[1].amount, 7.0f);
}

TEST(KeyboardChange, EnterAtEitherConfirmationAbandons) {
  // Enter differs from N here: N returns to keyboard mode, while Enter leaves it, even with a new
  // amount already typed.
  for (const char* typed : {"GAS12.5\r\r", "GAS12.5\rY20\r\r"}) {
    PageRig page;
    page.type("KC").type(typed).type("Q");
    EXPECT_EQ(page.run(), NextScreen::Title) << typed;
    EXPECT_EQ(rowsOf(page.bills), rowsOf(fixtureBills())) << typed;
    EXPECT_EQ(page.visits(NextScreen::CursorEntry), 2) << typed;
  }
}

TEST(FindDateOnPage, FindsTheLabelByItsCharactersAlone) {
  struct Case {
    CalendarDate date;
    int row, column;  // column 0: not on the page
  };
  // Labels sit in rows 4, 9, 14 and 19, one day every 11 columns: 1 March is three days after 26
  // February, so row 9, column 3 + 3 * 11 = 36. 18 February and 19 March lie just outside the
  // page. For 1986 and 2085 the month and day are on the page but the year is wrong.
  const Case cases[] = {
      {{2, 19, 1985}, 4, 3}, {{3, 5, 1985}, 14, 3},  // today's label is brown
      {{3, 1, 1985}, 9, 36}, {{2, 28, 1985}, 9, 25}, {{3, 18, 1985}, 19, 69}, {{3, 19, 1985}, 0, 0},
      {{2, 18, 1985}, 0, 0}, {{3, 5, 1986}, 0, 0},   {{3, 5, 2085}, 0, 0},    {{13, 5, 1985}, 0, 0},
  };
  for (const Case& c : cases) {
    PageRig page;
    page.session.workDate = c.date;
    // No label has this row, so the row checked below must have been set by this search.
    page.session.labelRow = -1;
    findDateOnPage(page.session);
    EXPECT_EQ(page.session.labelColumn, c.column) << c.date.month << "/" << c.date.day;
    if (c.column != 0) {
      EXPECT_EQ(page.session.labelRow, c.row) << c.date.month << "/" << c.date.day;
    }
  }
}

}  // namespace
}  // namespace duemark::test
