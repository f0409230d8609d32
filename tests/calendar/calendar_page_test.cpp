#include "calendar/calendar_page.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "calendar/cell_bills.h"
#include "calendar/date_label.h"
#include "calendar/totals_row.h"
#include "dates/date_parser.h"
#include "dates/date_rules.h"
#include "support/bill_rows.h"
#include "support/harness.h"

namespace duemark {
namespace {

using test::foregroundAt;
using test::Rig;
using test::tableOf;
using test::textAt;

Bill due(std::string name, float amount, const CalendarDate& date) {
  return Bill{std::move(name), amount, static_cast<float>(date.month), static_cast<float>(date.day),
              static_cast<float>(date.year)};
}

// The bills as the table's rows from row 0 on; no bills leave the empty row 0.
// The screen as the display modes leave it before the page is drawn.
void prepare(TextConsole& console) {
  console.setColor(7, 1);
  console.clearScreen();
}

std::string snapshot(const TextConsole& console) {
  return test::screenText(console) + "\n" + test::colorMap(console);
}

// The ten characters of a cell's label, as cursor mode reads them back.
std::string labelAt(const TextConsole& console, int cell) {
  const int row = kLabelRows[cell / 7], column = kLabelColumns[cell % 7];
  return textAt(console, row, column, column + 9);
}

struct PageCase {
  const char* golden;
  CalendarDate first;
  CalendarDate today;
  std::vector<Bill> bills;
};

BillTable billsOf2026() {
  return tableOf({
      due("RNT", 450, {2, 1, 2026}),     // past due
      due("GAS", 12.5f, {2, 10, 2026}),  // due today: past due
      due("TEL", -30, {2, 5, 2026}),     // paid
      due("WAT", 20, {2, 20, 2026}),     // outstanding
      due("ZRO", 0, {2, 3, 2026}),       // neither
      due("A1", 1, {2, 12, 2026}),
      due("A2", 2, {2, 12, 2026}),
      due("A3", 3, {2, 12, 2026}),
      due("A4", 4, {2, 12, 2026}),  // fourth unpaid: the "*"
      due("B1", 5, {2, 17, 2026}),
      due("B2", -6, {2, 17, 2026}),
      due("B3", 7, {2, 17, 2026}),
      due("B4", 8, {2, 17, 2026}),      // takes the paid second's row
      due("TAX", 1000, {2, 18, 2026}),  // runs two columns into the next cell
      due("MAX", 999.99f, {2, 26, 2026}),
      due("CAR", 1000, {2, 28, 2026}),
      due("INS", 25, {2, 28, 2026}),
      due("BIG", 1000, {2, 28, 2026}),  // last column, last row: wraps onto row 23
      due("OLD", 9, {2, 10, 1985}),     // same day, another year
      Bill{"FRC", 9, 2, 10.5f, 2026},   // no real day
      Bill{"TWO", 9, 2, 10, 26},        // two-digit year in the file: past due by its key
  });
}

const std::vector<PageCase> kPages = {
    // Starts on a Sunday; today inside the page.
    {"page_1985_jan.txt", {1, 6, 1985}, {1, 15, 1985}, {}},
    {"page_1984_feb.txt", {2, 12, 1984}, {3, 5, 1985}, {due("LEP", 29, {2, 29, 1984})}},
    {"page_1985_feb.txt", {2, 12, 1985}, {3, 5, 1985}, {due("FEB", 28, {2, 28, 1985})}},
    {"page_1999_dec.txt",
     {12, 10, 1999},
     {12, 28, 1999},
     {due("DEC", 31, {12, 31, 1999}), due("NEW", 1, {1, 1, 2000}), due("SIX", 6, {1, 6, 2000}),
      due("LAT", 7, {1, 7, 2000})}},
    {"page_2026_bills.txt", {2, 1, 2026}, {2, 10, 2026}, billsOf2026().rows},
    // Runs past the last year: 1 January 2080 on must read back as no date.
    {"page_2079_dec.txt",
     {12, 20, 2079},
     {12, 25, 2079},
     {due("END", 79, {12, 31, 2079}), Bill{"NXT", 80, 1, 1, 2080}}},
    // Ends in the first year, starts before it.
    {"page_1979_dec.txt", {12, 10, 1979}, {1, 2, 1980}, {due("FST", 80, {1, 1, 1980})}},
};

class PageTest : public ::testing::TestWithParam<PageCase> {};

TEST_P(PageTest, MatchesGoldenPage) {
  const PageCase& c = GetParam();
  Rig rig;
  prepare(rig.console);
  drawCalendarPage(rig.console, tableOf(c.bills), c.first, c.today);
  test::expectGolden(snapshot(rig.console), c.golden);
}

// Every label reads back as the date of its cell, or, outside the program's
// years, as no date at all.
TEST_P(PageTest, LabelsReadBackAsTheirOwnDates) {
  const PageCase& c = GetParam();
  Rig rig;
  prepare(rig.console);
  const CalendarDate after = drawCalendarPage(rig.console, tableOf(c.bills), c.first, c.today);
  CalendarDate date = c.first;
  for (int cell = 0; cell < 28; ++cell, date = nextDay(date)) {
    const ParsedDate parsed = parseDate(labelAt(rig.console, cell), false);
    if (isRealDate(date)) {
      ASSERT_TRUE(parsed.ok) << "cell " << cell << " [" << labelAt(rig.console, cell) << "]";
      EXPECT_EQ(parsed.date, date) << "cell " << cell;
    } else {
      EXPECT_FALSE(parsed.ok) << "cell " << cell << " [" << labelAt(rig.console, cell) << "]";
    }
  }
  EXPECT_EQ(after, date);
  EXPECT_EQ(rig.console.currentAttribute(), 7 + 16);
}

// Drawing the page hands each cell its bills from one pass over the table;
// that must show exactly what listing every cell from the whole table does.
TEST_P(PageTest, ShowsWhatListingEachCellFromTheWholeTableShows) {
  const PageCase& c = GetParam();
  const BillTable table = tableOf(c.bills);
  Rig page;
  prepare(page.console);
  drawCalendarPage(page.console, table, c.first, c.today);

  Rig byCell;
  prepare(byCell.console);
  drawCalendarPage(byCell.console, BillTable{}, c.first, c.today);
  CalendarDate date = c.first;
  for (int cell = 0; cell < 28; ++cell, date = nextDay(date))
    listCellBills(byCell.console, table, date, kLabelRows[cell / 7], kLabelColumns[cell % 7],
                  c.today);
  showTotals(byCell.console, table, c.today);
  EXPECT_EQ(snapshot(page.console), snapshot(byCell.console));
}

INSTANTIATE_TEST_SUITE_P(Pages, PageTest, ::testing::ValuesIn(kPages), [](const auto& info) {
  std::string name = info.param.golden;
  return name.substr(5, name.size() - 9);
});

TEST(CalendarPage, SundayPageRunsFromSixJanuaryToTwoFebruary) {
  Rig rig;
  prepare(rig.console);
  drawCalendarPage(rig.console, BillTable{}, {1, 6, 1985}, {1, 15, 1985});
  const TextConsole& c = rig.console;
  EXPECT_EQ(textAt(c, 4, 3, 11), " 6 JAN'85");
  EXPECT_EQ(textAt(c, 19, 69, 77), " 2 FEB'85");
  EXPECT_EQ(textAt(c, 19, 47, 56), " 31 JAN'85");
  EXPECT_EQ(textAt(c, 19, 58, 66), " 1 FEB'85");
  EXPECT_EQ(textAt(c, 2, 4, 12), " Sunday  ");
  EXPECT_EQ(textAt(c, 2, 70, 78), "Saturday ");
}

struct HeaderCase {
  CalendarDate first;
  const char* header;
  std::vector<int> redColumns;  // first columns of the names in colour 4
};

class HeaderTest : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(HeaderTest, NamesRunInWeekOrderWithRedWeekends) {
  const HeaderCase& h = GetParam();
  Rig rig;
  prepare(rig.console);
  drawCalendarPage(rig.console, BillTable{}, h.first, {3, 5, 1985});
  const TextConsole& c = rig.console;
  EXPECT_EQ(textAt(c, 2, 1, 78) + static_cast<char>(c.charAt(2, 79)),
            std::string(h.header) + "\xC7");
  for (int start = 4; start <= 70; start += 11) {
    const bool red =
        std::find(h.redColumns.begin(), h.redColumns.end(), start) != h.redColumns.end();
    for (int column = start; column < start + 9; ++column)
      EXPECT_EQ(foregroundAt(c, 2, column), red ? kColorPastDue : kColorPlain)
          << "column " << column;
    if (start < 70) {
      EXPECT_EQ(foregroundAt(c, 2, start + 9), kColorPlain);
      EXPECT_EQ(foregroundAt(c, 2, start + 10), kColorPlain);
    }
  }
  for (int column : {1, 2, 3, 79}) EXPECT_EQ(foregroundAt(c, 2, column), kColorPlain);
}

INSTANTIATE_TEST_SUITE_P(
    Weekdays, HeaderTest,
    ::testing::Values(
        HeaderCase{
            {3, 6, 1985},
            " \xBA Wednesday| Thursday |  Friday  | Saturday |  Sunday  |  Monday  |  Tuesday ",
            {37, 48}},
        HeaderCase{
            {1, 6, 1985},
            " \xBA  Sunday  |  Monday  |  Tuesday | Wednesday| Thursday |  Friday  | Saturday ",
            {4, 70}},
        HeaderCase{
            {1, 5, 1985},
            " \xBA Saturday |  Sunday  |  Monday  |  Tuesday | Wednesday| Thursday |  Friday  ",
            {4, 15}}));

// Only today's label is brown, found by its full date in any year.
TEST(CalendarPage, TodaysLabelAloneIsBrown) {
  struct Case {
    CalendarDate first, today;
    int todaysCell;  // -1 when today is not on the page
  };
  for (const Case& k :
       {Case{{1, 4, 2026}, {1, 15, 2026}, 11}, Case{{1, 4, 2026}, {1, 15, 1985}, -1},
        Case{{12, 10, 1999}, {1, 1, 2000}, 22}, Case{{1, 6, 1985}, {2, 3, 1985}, -1}}) {
    Rig rig;
    prepare(rig.console);
    drawCalendarPage(rig.console, BillTable{}, k.first, k.today);
    for (int cell = 0; cell < 28; ++cell) {
      const int row = kLabelRows[cell / 7], column = kLabelColumns[cell % 7];
      const int expected = cell == k.todaysCell ? kColorOutstanding : kColorPlain;
      for (int col = column; col < column + 9; ++col)
        EXPECT_EQ(foregroundAt(rig.console, row, col), expected) << "cell " << cell;
    }
  }
}

}  // namespace
}  // namespace duemark

namespace duemark {
namespace {

using test::tableOf;

// Stored numbers that are no real date, some of whose date keys coincide with
// a day on the page (1.5 x 32 + 26 = 2 x 32 + 10), list nowhere on it.
TEST(CalendarPage, NumbersThatNameNoRealDayListNowhere) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const BillTable odd = tableOf({
      Bill{"MID", 5, 1.5f, 26, 2026},
      Bill{"DAY", 5, 0, 74, 2026},
      Bill{"FRC", 5, 2, 10.5f, 2026},
      Bill{"NAN", 5, nan, 10, 2026},
      Bill{"INF", 5, 2, 10, inf},
      Bill{"BIG", 5, 2, 10, 1e30f},
      Bill{"YR", 5, 2, 10, 26},
      Bill{"NEG", 5, -2, 10, 2026},
  });
  Rig page, empty;
  for (Rig* rig : {&page, &empty}) prepare(rig->console);
  drawCalendarPage(page.console, odd, {2, 1, 2026}, {2, 10, 2026});
  drawCalendarPage(empty.console, BillTable{}, {2, 1, 2026}, {2, 10, 2026});
  for (int row = 1; row <= 23; ++row) {
    EXPECT_EQ(test::rowText(page.console, row), test::rowText(empty.console, row)) << row;
    for (int column = 1; column <= 80; ++column)
      ASSERT_EQ(page.console.attributeAt(row, column), empty.console.attributeAt(row, column))
          << row << "," << column;
  }
}

}  // namespace
}  // namespace duemark
