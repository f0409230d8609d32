/*
 * Runs dueReport over small tables built by tableOf and compares the text and the past-due status
 * it hands back with written-out expectations. The written helper joins the pieces a report passes
 * to its sink, so a test can compare one string; the test of the pieces supplies its own sinks
 * instead. Today is passed in as a fixed date, which keeps the weekdays and day counts constant.
 * dueLine is checked against the report itself, so the two cannot drift apart in layout or
 * colours.
 */
#include "reports/due_report.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "console/number_format.h"
#include "support/bill_rows.h"
#include "support/harness.h"

namespace duemark {
namespace {

using test::tableOf;

const CalendarDate kToday{12, 22, 2026};  // a Tuesday

// The report's pieces as its sink takes them, joined, and what it returned.
struct Written {
  // The sink appends to this string, so it has to exist before dueReport runs and is complete only
  // when that call returns.
  std::string text;
  bool pastDue = false;
};
Written written(const BillTable& table, const CalendarDate& today, int days, bool utf8,
                const ReportColors& colors = {}) {
  Written report;
  report.pastDue = dueReport(table, today, days, utf8, colors, appendingTo(report.text));
  return report;
}

// TOTAL DUE takes in the bill beyond the window and the one with no real date, but not the paid
// PD: 99 + 450 + 30 + 12.50 + 0 + 5 + 7 + 1 = 604.50. PAST DUE is 450 + 30 + 5 + 1 = 486.00, the 5
// being BAD.
TEST(DueReport, ListsByDateWithTheCalendarTextsThenTheTotals) {
  const BillTable table = tableOf({
      {"FAR", 99, 12, 30, 2026},   // beyond the seven days
      {"RNT", 450, 12, 22, 2026},  // today
      {"OLD", 30, 12, 1, 2026},
      {"GAS", 12.5f, 12, 23, 2026},
      {"ZRO", 0, 12, 20, 2026},  // nothing owed: never past due
      {"PD", -5, 12, 1, 2026},   // paid this run
      {"BAD", 5, 2, 30, 2026},
      {"TEL", 7, 12, 29, 2026},  // the last of the seven days
      {"AB", 1, 12, 22, 2026},   // same day as RNT, later in the table
  });
  // Seven days from 22 December reach the 29th inclusive, so TEL is listed while FAR, on the 30th,
  // counts only in the total.
  const Written report = written(table, kToday, 7, true);
  EXPECT_EQ(report.text,
            "2026-12-01 Tue OLD  $30.00 past due\n"
            "2026-12-20 Sun ZRO   $0.00 2 days ago\n"
            "2026-12-22 Tue RNT $450.00 due today\n"
            "2026-12-22 Tue AB    $1.00 due today\n"
            "2026-12-23 Wed GAS  $12.50 in 1 day\n"
            "2026-12-29 Tue TEL   $7.00 in 7 days\n"
            "Not on the calendar (the stored date is not a real date):\n"
            "  BAD   $5.00 stored date 2-30-2026\n"  // orders before today: past due too
            "TOTAL DUE:   $604.50  PAST DUE:   $486.00\n");
  EXPECT_TRUE(report.pastDue);
}

// The word, the colour and the status follow the calendar's red: an amount
// above 0 due today or earlier.
TEST(DueReport, PastDueFollowsTheCalendarsRed) {
  struct Case {
    const char* what;
    Bill bill;
    const char* line;  // "" when not listed
    bool pastDue;
  };
  // The last case is month 13 of 2026, which orders after today, so its amount is not past due.
  // BAD in the test above is stored as 2-30-2026, orders before today and does count.
  const Case cases[] = {
      {"due yesterday", {"A", 1, 12, 21, 2026}, "<red>2026-12-21 Mon A     $1.00 past due", true},
      {"due today", {"A", 1, 12, 22, 2026}, "<red>2026-12-22 Tue A     $1.00 due today", true},
      {"due tomorrow", {"A", 1, 12, 23, 2026}, "<brown>2026-12-23 Wed A     $1.00 in 1 day", false},
      {"zero amount yesterday",
       {"Z", 0, 12, 21, 2026},
       "<brown>2026-12-21 Mon Z     $0.00 1 day ago",
       false},
      {"zero amount today",
       {"Z", 0, 12, 22, 2026},
       "<brown>2026-12-22 Tue Z     $0.00 due today",
       false},
      {"zero amount last year",
       {"Z", 0, 12, 22, 2025},
       "<brown>2025-12-22 Mon Z     $0.00 365 days ago",
       false},
      {"no real date", {"A", 1, 13, 1, 2026}, "", false},
  };
  const ReportColors colors{"<red>", "<brown>", ""};
  for (const Case& c : cases) {
    const Written report = written(tableOf({c.bill}), kToday, 7, true, colors);
    // Only the bill's own line is compared. A bill with no real date has no dated line, so its
    // first line is skipped below and just the status is checked.
    const std::string firstLine = report.text.substr(0, report.text.find('\n'));
    if (*c.line != '\0') {
      EXPECT_EQ(firstLine, c.line) << c.what;
    }
    EXPECT_EQ(report.pastDue, c.pastDue) << c.what;
  }
}

// 29 February 2024 lies between the 27th and 1 March, so those two are three days apart: 1029 and
// 1026 days before kToday. X owes money and therefore reads "past due" instead of a day count.
TEST(DueReport, DaysAgoCountFromTheEarliestListedDay) {
  const BillTable table = tableOf(
      {{"Z", 0, 2, 27, 2024}, {"Y", 0, 3, 1, 2024}, {"X", 5, 2, 28, 2024}, {"W", 0, 12, 21, 2026}});
  EXPECT_EQ(written(table, kToday, 0, true).text,
            "2024-02-27 Tue Z     $0.00 1029 days ago\n"
            "2024-02-28 Wed X     $5.00 past due\n"
            "2024-03-01 Fri Y     $0.00 1026 days ago\n"
            "2026-12-21 Mon W     $0.00 1 day ago\n"
            "TOTAL DUE:     $5.00  PAST DUE:     $5.00\n");
}

// With 0 days B, due tomorrow, is not listed but still adds its 2.00 to TOTAL DUE. In the second
// table a window of 3650 days from 30 December 2079 ends in December 2089, and the bill of the
// 31st must still be listed.
TEST(DueReport, DaysZeroIsTodayAndAWindowMayReachPast2079) {
  const BillTable table = tableOf({{"A", 1, 12, 22, 2026}, {"B", 2, 12, 23, 2026}});
  EXPECT_EQ(written(table, kToday, 0, true).text,
            "2026-12-22 Tue A     $1.00 due today\n"
            "TOTAL DUE:     $3.00  PAST DUE:     $1.00\n");
  const BillTable late = tableOf({{"Z", 3, 12, 31, 2079}});
  EXPECT_EQ(written(late, CalendarDate{12, 30, 2079}, 3650, true).text,
            "2079-12-31 Sun Z     $3.00 in 1 day\n"
            "TOTAL DUE:     $3.00  PAST DUE:     $0.00\n");
}

// A large report goes out in pieces, which join into its lines, a bill's
// line as dueLine gives it, then the totals; a sink that refuses a piece
// is handed no more.
TEST(DueReport, HandedOnInPiecesUntilTheSinkRefuses) {
  // The days cycle through 20 to 24, so each gets 4000 of the 20000 bills. Bills of one day have
  // identical lines, which lets the expected text be built day by day.
  std::vector<Bill> rows;
  for (int i = 0; i < 20000; ++i)
    rows.push_back({"GAS", 1, 12, static_cast<float>(20 + i % 5), 2026});
  const BillTable table = tableOf(rows);
  std::string lines;
  for (int day = 20; day <= 24; ++day) {
    const std::string line = dueLine({"GAS", 1, 12, static_cast<float>(day), 2026}, kToday, true);
    for (int i = 0; i < 4000; ++i) lines += line;
  }
  // The 20th, 21st and 22nd are due by today, so 3 x 4000 bills of $1 make the 12000 past due.
  const std::string totals = "TOTAL DUE: " + formatUsing(20000, kTotalPicture) +
                             "  PAST DUE: " + formatUsing(12000, kTotalPicture) + "\n";
  std::string joined;
  int pieces = 0;
  EXPECT_TRUE(dueReport(table, kToday, 7, true, {}, [&](std::string_view piece) {
    joined += piece;
    ++pieces;
    return true;
  }));
  EXPECT_EQ(joined, lines + totals);
  EXPECT_GT(pieces, 1);
  pieces = 0;
  // The comma expression counts the piece and then returns false, so a call after the refusal
  // would raise the count to 2.
  dueReport(table, kToday, 7, true, {}, [&](std::string_view) { return ++pieces, false; });
  EXPECT_EQ(pieces, 1);
}

TEST(DueReport, AnEmptyTableIsTheTotalsAlone) {
  EXPECT_EQ(written(BillTable{}, kToday, 7, true).text,
            "TOTAL DUE:     $0.00  PAST DUE:     $0.00\n");
}

// In code page 437 byte 0x82 is é and 0x01 is ☺. With utf8 off each becomes one plain letter,
// which keeps the columns aligned. The end colour goes before the newline.
TEST(DueReport, NameCodesAreCodePageGlyphsAndColoursWrapEachDatedLine) {
  const BillTable table = tableOf({{"W\x82\x01", 1, 12, 21, 2026}, {"NXT", 2, 12, 24, 2026}});
  const ReportColors colors{"<red>", "<brown>", "<off>"};
  EXPECT_EQ(written(table, kToday, 7, true, colors).text,
            "<red>2026-12-21 Mon Wé☺   $1.00 past due<off>\n"
            "<brown>2026-12-24 Thu NXT   $2.00 in 2 days<off>\n"
            "TOTAL DUE:     $3.00  PAST DUE:     $1.00\n");
  // A window of 0 drops NXT's line while the total keeps its $2.00, and the default colours add
  // nothing around the line.
  EXPECT_EQ(written(table, kToday, 0, false).text,
            "2026-12-21 Mon Weo   $1.00 past due\n"
            "TOTAL DUE:     $3.00  PAST DUE:     $1.00\n");
}

// A bill's line alone is the report's line of it, colours and all, however
// far off it is.
TEST(DueLine, IsTheReportsLineOfTheBill) {
  const ReportColors colors{"<red>", "<brown>", "<off>"};
  const Bill bills[] = {{"OLD", 30, 12, 1, 2026}, {"RNT", 450, 12, 22, 2026},
                        {"ZRO", 0, 12, 20, 2026}, {"GAS", 12.5f, 12, 23, 2026},
                        {"FAR", 9, 12, 31, 2079}, {"W\x82\x01", 1, 1, 1, 1980}};
  for (const Bill& bill : bills) {
    SCOPED_TRACE(bill.name.view());
    const BillTable table = tableOf({bill});
    // The window is ten times kMaxDueDays so that FAR, due in 2079, is listed and has a report
    // line to compare with.
    const std::string report = written(table, kToday, kMaxDueDays * 10, true, colors).text;
    // The + 1 keeps the newline, since dueLine's text ends with one.
    EXPECT_EQ(dueLine(bill, kToday, true, colors), report.substr(0, report.find('\n') + 1));
  }
  EXPECT_EQ(dueLine(bills[3], kToday, false), "2026-12-23 Wed GAS  $12.50 in 1 day\n");
}

}  // namespace
}  // namespace duemark
