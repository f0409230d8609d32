/*
 * Checks the numbering of days as slots and the listing of unpaid bills by due date. One test
 * walks the calendar from the first year to the last; the other compares billsByDate with a plain
 * filter and stable sort over the same table.
 */
#include "ledger/bills_by_date.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "dates/date_rules.h"
#include "support/bill_rows.h"
#include "support/harness.h"

namespace duemark {
namespace {

// Slots must rise from day to day but may leave gaps, and each must convert back to its own date.
TEST(BillsByDate, EveryDayHasItsOwnSlotInDateOrder) {
  CalendarDate day{1, 1, kFirstYear};
  DaySlot previous = daySlotOf(day);
  EXPECT_EQ(dateOfSlot(previous), day);
  while (day < CalendarDate{12, 31, kLastYear}) {
    day = nextDay(day);
    const DaySlot slot = daySlotOf(day);
    ASSERT_GT(slot, previous) << day.month << "-" << day.day << "-" << day.year;
    ASSERT_LT(slot, kDaySlots);
    ASSERT_EQ(dateOfSlot(slot), day);
    previous = slot;
  }
}

// The counting sort against a stable sort of the same rows.
TEST(BillsByDate, ByDateThenTableOrderWithTheUndatedApart) {
  std::vector<Bill> rows = {
      {"", 0, 0, 0, 0},                                  // the blank row 0
      {"PD", -5, 1, 1, 1980},                            // paid
      {"BAD", 5, 2, 30, 2026},                           // no real date
      {"END", 1, 12, 31, 2079}, {"TOO", 1, 1, 1, 2027},  // after `last`
  };
  // The fixed seed gives the same rows on each run. 2000 bills over at most 672 dates force many
  // ties, which test that table order is kept.
  std::mt19937 random(7);
  for (int i = 0; i < 2000; ++i) {
    const int year = 2025 + static_cast<int>(random() % 2);
    // Amounts run from 0 to 2, and a bill of 0 still counts as unpaid.
    rows.push_back(Bill{"X", static_cast<float>(random() % 3),
                        static_cast<float>(1 + random() % 12),
                        static_cast<float>(1 + random() % 28), static_cast<float>(year)});
  }
  rows.push_back(Bill{"FST", 1, 1, 1, 1980});
  rows.push_back(Bill{"NAN", 1, 2, 29, 2025});  // 2025 is no leap year
  const BillTable table = test::tableOf(rows);

  // A horizon past 2079 too, whose day number lies beyond every slot.
  for (const CalendarDate last : {CalendarDate{12, 31, 2026}, CalendarDate{12, 31, 2300}}) {
    SCOPED_TRACE(last.year);
    std::vector<std::uint32_t> undated;
    const std::vector<std::uint32_t> sorted = billsByDate<std::uint32_t>(
        table, last, [](const Bill&, std::uint32_t row, DaySlot) { return row; }, undated);

    std::vector<std::uint32_t> expected;
    std::vector<std::uint32_t> expectedUndated;
    for (std::uint32_t row = 0; row < table.rows.size(); ++row) {
      const Bill& bill = table.rows[row];
      // Paid bills are dropped before the date is looked at, so they appear in neither list.
      if (bill.amount < 0 || row == 0) continue;
      if (!bill.hasRealDate()) {
        expectedUndated.push_back(row);
      } else if (bill.dueDate() <= last) {
        expected.push_back(row);
      }
    }
    std::stable_sort(expected.begin(), expected.end(), [&](std::uint32_t a, std::uint32_t b) {
      return table.rows[a].dueDate() < table.rows[b].dueDate();
    });
    EXPECT_EQ(sorted, expected);
    EXPECT_EQ(undated, expectedUndated);
    // FST stands near the table's end but has the earliest date; PD shares that date and is left
    // out as paid.
    EXPECT_EQ(table.rows[sorted.front()].name, "FST");
  }
}

}  // namespace
}  // namespace duemark
