#include "reports/running_balance.h"

#include <gtest/gtest.h>

#include "dates/day_slots.h"

namespace duemark {
namespace {

// The money paid is added as the totals add it: 22 bills of 9999.99 take
// 219999.78, though the floats' exact sum is 219999.785... and so a cent more.
TEST(RunningBalance, PaysTheAmountsAsTheTotalsAddThem) {
  const CalendarDate today{12, 22, 2026};
  RunningBalance balance(0, today);
  const DaySlot day = daySlotOf(CalendarDate{12, 23, 2026});
  EXPECT_TRUE(balance.pay(9999.99f, day));
  for (int i = 1; i < 22; ++i) EXPECT_FALSE(balance.pay(9999.99f, day));
  EXPECT_EQ(balance.left(), -219999.78);
  EXPECT_EQ(balance.lowest(), -219999.78);
  EXPECT_EQ(balance.lowestDay(), day);
}

}  // namespace
}  // namespace duemark
