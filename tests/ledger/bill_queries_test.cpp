/*
 * Checks that the searches for the oldest unpaid bill go by due date, not table order, and return
 * no value when nothing qualifies.
 */
#include "ledger/bill_queries.h"

#include <gtest/gtest.h>

namespace duemark {
namespace {

TEST(BillQueries, OldestSearchesSkipPaidZeroAndUnrealDates) {
  BillTable table;
  table.rows = {{"RNT", 450, 3, 20, 1985}, {"OLD", -75, 1, 2, 1985}, {"GAS", 12.5f, 3, 12, 1985},
                {"GA", 20, 4, 2, 1985},    {"ZER", 0, 1, 1, 1985},   {"BAD", 9, 13, 40, 12}};
  ASSERT_TRUE(findOldestUnpaid(table).has_value());
  EXPECT_EQ(*findOldestUnpaid(table), (CalendarDate{3, 12, 1985}));
  // Names must match whole: taking GAS for "GA" would give 12 March instead of 2 April.
  EXPECT_EQ(*findOldestUnpaidByName(table, "GA"), (CalendarDate{4, 2, 1985}));
  EXPECT_FALSE(findOldestUnpaidByName(table, "ga").has_value());
  EXPECT_FALSE(findOldestUnpaidByName(table, "OLD").has_value());
  EXPECT_FALSE(findOldestUnpaidByName(table, "BAD").has_value());
  EXPECT_FALSE(findOldestUnpaid(BillTable{}).has_value());
}

}  // namespace
}  // namespace duemark
