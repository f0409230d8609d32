#include "calendar/cell_bills.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/bill_rows.h"
#include "support/harness.h"

namespace duemark {
namespace {

using test::foregroundAt;
using test::Rig;
using test::tableOf;
using test::textAt;

// The fields run month, day, year, so this is 5 March 1985. It is passed in as today on each
// listing, which fixes the past-due boundary.
constexpr CalendarDate kToday{3, 5, 1985};
constexpr CalendarDate kDay{3, 12, 1985};  // the cell under test, after today
// With these values the bill rows are 10 to 12, their text starts in column 25, and the overflow
// mark belongs in column 24.
constexpr int kLabelRow = 9, kLabelColumn = 25;

// A cleared screen as the caller leaves it, with a vertical line where the
// grid has one left of the label.
struct CellRig {
  // The colour is set before the clearing and the line, so that tests can later expect kColorPlain
  // in places no bill has touched.
  CellRig() {
    console().setColor(7, 1);
    console().clearScreen();
    console().moveTo(kLabelRow, kLabelColumn - 1);
    console().write("\xB3");
  }
  TextConsole& console() { return rig.console; }
  // The defaults suit the prepared cell. A test that passes another label position must draw the
  // line beside it itself, since the constructor draws one only for the default label.
  void list(const BillTable& table, const CalendarDate& cellDate = kDay, int labelRow = kLabelRow,
            int labelColumn = kLabelColumn) {
    listCellBills(console(), table, cellDate, labelRow, labelColumn, kToday);
  }
  // Offset 0 is the label's own row and 1 the first bill row. The last column is included, so the
  // default width of 10 reads columns 25 to 34.
  std::string row(int offset, int width = 10) {
    return textAt(console(), kLabelRow + offset, kLabelColumn, kLabelColumn + width - 1);
  }
  // The foreground of every column of a text on a bill row, or -1 when they differ.
  int colorOf(int offset, int width = 10) {
    int color = foregroundAt(console(), kLabelRow + offset, kLabelColumn);
    for (int c = 1; c < width; ++c)
      if (foregroundAt(console(), kLabelRow + offset, kLabelColumn + c) != color) return -1;
    return color;
  }
  // The console belongs to this member, so a reference from console() must not outlive the
  // CellRig.
  Rig rig;
};

// The bills as the table's rows from row 0 on; no bills leave the empty row 0.
Bill due(std::string name, float amount, const CalendarDate& date) {
  // A bill stores its date as three floats. Whole numbers of this size convert exactly, which lets
  // a bill match its day, while a row can also hold a fraction, as FRC does further down.
  return Bill{std::move(name), amount, static_cast<float>(date.month), static_cast<float>(date.day),
              static_cast<float>(date.year)};
}

struct OneBillCase {
  // Becomes the last part of the test's name, so it must be unique within the list and hold only
  // letters and digits.
  const char* what;
  Bill bill;
  CalendarDate cell;
  const char* line;
  int color;
};

class OneBillTest : public ::testing::TestWithParam<OneBillCase> {};

TEST_P(OneBillTest, TakesTheFirstRowInItsStateColour) {
  const OneBillCase& c = GetParam();
  CellRig cell;
  cell.list(tableOf({c.bill}), c.cell);
  // The expected text decides how many columns are compared. RNT%$1000.00 has 12 characters, three
  // of name and nine of amount, so that case reads columns 25 to 36 and sees the overrun.
  const int width = static_cast<int>(std::string(c.line).size());
  EXPECT_EQ(cell.row(1, width), c.line);
  EXPECT_EQ(cell.colorOf(1, width), c.color);
  // One bill must use one row only; the two rows below stay blank and in the plain colour.
  for (int offset : {2, 3}) {
    EXPECT_EQ(cell.row(offset), std::string(10, ' '));
    EXPECT_EQ(cell.colorOf(offset), kColorPlain);
  }
  // An attribute is foreground plus 16 times background: colour 7 on 1 gives 7 + 16 = 23, as set
  // before the listing.
  EXPECT_EQ(cell.console().currentAttribute(), 7 + 16);
}

constexpr CalendarDate kPast{2, 26, 1985};
// A due date equal to today already counts as past due. A negative amount shows without its sign
// in the paid colour on either side of today, so -12.5 reads $12.50. Zero stays outstanding even
// when its day has passed. Names are cut or padded to three characters.
INSTANTIATE_TEST_SUITE_P(
    States, OneBillTest,
    ::testing::Values(
        OneBillCase{"outstanding", due("RNT", 12.5f, kDay), kDay, "RNT $12.50", kColorOutstanding},
        OneBillCase{"pastDue", due("RNT", 12.5f, kPast), kPast, "RNT $12.50", kColorPastDue},
        OneBillCase{"dueToday", due("RNT", 12.5f, kToday), kToday, "RNT $12.50", kColorPastDue},
        OneBillCase{"paidLater", due("RNT", -12.5f, kDay), kDay, "RNT $12.50", kColorPaid},
        OneBillCase{"paidEarlier", due("RNT", -12.5f, kPast), kPast, "RNT $12.50", kColorPaid},
        OneBillCase{"zeroLater", due("RNT", 0, kDay), kDay, "RNT  $0.00", kColorOutstanding},
        OneBillCase{"zeroEarlier", due("RNT", 0, kPast), kPast, "RNT  $0.00", kColorOutstanding},
        OneBillCase{"oneLetter", due("R", 5, kDay), kDay, "R    $5.00", kColorOutstanding},
        OneBillCase{"twoLetters", due("TV", 5, kDay), kDay, "TV   $5.00", kColorOutstanding},
        OneBillCase{"fourLetters", due("RENT", 5, kDay), kDay, "REN  $5.00", kColorOutstanding},
        OneBillCase{"widestAmount", due("RNT", 999.99f, kDay), kDay, "RNT$999.99",
                    kColorOutstanding},
        // Two columns past the cell, over its right-hand line into the next.
        OneBillCase{"thousand", due("RNT", 1000, kDay), kDay, "RNT%$1000.00", kColorOutstanding},
        OneBillCase{"fourDigitYearIn2026",
                    due("RNT", 12.5f, {1, 15, 2026}),
                    {1, 15, 2026},
                    "RNT $12.50",
                    kColorOutstanding}),
    [](const auto& info) { return std::string(info.param.what); });

// Bills due on other days, or whose stored numbers name no real day, leave
// the screen exactly as it was.
TEST(CellBills, ListsNothingButBillsDueThatDay) {
  CellRig cell;
  const std::string screen = test::screenText(cell.console()),
                    colors = test::colorMap(cell.console());
  cell.list(tableOf({
      due("OTH", 5, {3, 13, 1985}),
      due("YR", 5, {3, 12, 2085}),
      Bill{"FRC", 5, 3, 12.4f, 1985},  // a fraction of a day
      Bill{"TWO", 5, 3, 12, 85},       // a two-digit year in the file
      Bill{"MON", 5, 15, 12, 1985},
  }));
  EXPECT_EQ(test::screenText(cell.console()), screen);
  EXPECT_EQ(test::colorMap(cell.console()), colors);
  EXPECT_EQ(cell.console().currentAttribute(), 7 + 16);
  const BillTable one = tableOf({due("ONE", 5, kDay)});
  EXPECT_EQ(billDrawnOnRow(one, kDay, 1, kToday), 0);
  EXPECT_EQ(billDrawnOnRow(one, kDay, 2, kToday), -1);
  EXPECT_EQ(billDrawnOnRow(one, {3, 13, 1985}, 1, kToday), -1);
}

struct Line {
  std::string text;
  int color;
};

struct ManyBillsCase {
  const char* what;
  std::vector<float> amounts;   // bills N1, N2, ... due on the cell's day
  // Counts from 0, so 0 means N1. An empty value, written {}, means a single drawing.
  std::optional<int> markPaid;  // then this bill is marked paid and the cell redrawn
  std::vector<Line> rows;       // the three bill rows afterwards
  bool star;
};

class ManyBillsTest : public ::testing::TestWithParam<ManyBillsCase> {};

TEST_P(ManyBillsTest, FillsRowsInTableOrderAndMarksOverflow) {
  const ManyBillsCase& c = GetParam();
  std::vector<Bill> bills;
  for (std::size_t i = 0; i < c.amounts.size(); ++i)
    bills.push_back(due("N" + std::to_string(i + 1), c.amounts[i], kDay));
  BillTable table = tableOf(std::move(bills));
  CellRig cell;
  cell.list(table);
  if (c.markPaid) {
    Bill& bill = table.rows[static_cast<std::size_t>(*c.markPaid)];
    bill.amount = -bill.amount;
    cell.list(table);
  }
  for (int offset = 1; offset <= 3; ++offset) {
    const Line& expected = c.rows[static_cast<std::size_t>(offset - 1)];
    EXPECT_EQ(cell.row(offset), expected.text) << "row " << offset;
    EXPECT_EQ(cell.colorOf(offset), expected.color) << "row " << offset;
    // The bill the cell draws there is known without reading the screen.
    const int drawn = billDrawnOnRow(table, kDay, offset, kToday);
    ASSERT_GE(drawn, 0) << "row " << offset;
    EXPECT_EQ(billLineText(table.rows[static_cast<std::size_t>(drawn)]), expected.text)
        << "row " << offset;
  }
  const int marker = cell.console().charAt(kLabelRow, kLabelColumn - 1);
  if (c.star) {
    EXPECT_EQ(marker, '*');
    EXPECT_EQ(foregroundAt(cell.console(), kLabelRow, kLabelColumn - 1), kColorPastDue);
  } else {
    EXPECT_EQ(marker, 0xB3);
    EXPECT_EQ(foregroundAt(cell.console(), kLabelRow, kLabelColumn - 1), kColorPlain);
  }
  EXPECT_EQ(cell.console().currentAttribute(), 7 + 16);
}

// Colour 6 is an unpaid bill due after today and 3 a paid one. Once the rows are full, an unpaid
// bill replaces a paid one. In redrawAfterFirstPaid the first drawing puts N4 over N2; after N1 is
// paid, N4 goes over N1 instead and N2 returns to its row. A star appears when no row can be given
// up, and also when the bill left over is itself paid.
INSTANTIATE_TEST_SUITE_P(
    Overflow, ManyBillsTest,
    ::testing::Values(ManyBillsCase{"threeFit",
                                    {1, 2, 3},
                                    {},
                                    {{"N1   $1.00", 6}, {"N2   $2.00", 6}, {"N3   $3.00", 6}},
                                    false},
                      ManyBillsCase{"fourUnpaid",
                                    {1, 2, 3, 4},
                                    {},
                                    {{"N1   $1.00", 6}, {"N2   $2.00", 6}, {"N3   $3.00", 6}},
                                    true},
                      ManyBillsCase{"secondPaid",
                                    {1, -2, 3, 4},
                                    {},
                                    {{"N1   $1.00", 6}, {"N4   $4.00", 6}, {"N3   $3.00", 6}},
                                    false},
                      // The fourth takes the first row, which now shows a paid bill.
                      ManyBillsCase{"redrawAfterFirstPaid",
                                    {1, -2, 3, 4},
                                    0,
                                    {{"N4   $4.00", 6}, {"N2   $2.00", 3}, {"N3   $3.00", 6}},
                                    false},
                      // The last bill written into a free row is the one shown.
                      ManyBillsCase{"twoPaidGiveWay",
                                    {-1, -2, 3, 4, 5},
                                    {},
                                    {{"N4   $4.00", 6}, {"N5   $5.00", 6}, {"N3   $3.00", 6}},
                                    false},
                      ManyBillsCase{"paidAfterFullRowsStillMarks",
                                    {1, 2, 3, -4},
                                    {},
                                    {{"N1   $1.00", 6}, {"N2   $2.00", 6}, {"N3   $3.00", 6}},
                                    true}),
    [](const auto& info) { return std::string(info.param.what); });

// Today's box on the title screen lists today's bills below its label.
TEST(CellBills, TodaysBoxMarksOverflowOverItsLeftLine) {
  // The box has its label at row 14, column 35, so its double line at column 34 is the place the
  // star must take.
  CellRig cell;
  cell.console().moveTo(14, 34);
  cell.console().write("\xBA");
  BillTable table =
      tableOf({due("A", 1, kToday), due("B", 2, kToday), due("C", 3, kToday), due("D", 4, kToday)});
  cell.list(table, kToday, 14, 35);
  TextConsole& c = cell.console();
  EXPECT_EQ(c.charAt(14, 34), '*');
  EXPECT_EQ(foregroundAt(c, 14, 34), kColorPastDue);
  EXPECT_EQ(textAt(c, 15, 35, 44), "A    $1.00");
  EXPECT_EQ(textAt(c, 16, 35, 44), "B    $2.00");
  EXPECT_EQ(textAt(c, 17, 35, 44), "C    $3.00");
  // Bills due today are past due already, hence this colour and not the outstanding one.
  for (int row = 15; row <= 17; ++row) EXPECT_EQ(foregroundAt(c, row, 35), kColorPastDue);
  // The fourth bill must not spill into a row below the third.
  EXPECT_EQ(textAt(c, 18, 35, 44), std::string(10, ' '));
}

}  // namespace
}  // namespace duemark
