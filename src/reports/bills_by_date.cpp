/*
 * Numbers dates so that slot order is date order, and does the counting pass of a counting sort of
 * unpaid bills by due date. countDays records each row's slot and turns the counts into start
 * positions, so a later pass can place rows without comparing dates.
 */
#include "reports/bills_by_date.h"

#include "reports/bill_texts.h"

namespace duemark {

namespace {

constexpr int kSlotsAMonth = 32;
constexpr int kSlotsAYear = 12 * kSlotsAMonth;
static_assert(kDaySlots == (kLastYear - kFirstYear + 1) * kSlotsAYear);
static_assert(kDaySlots < DayCounts::kNotListed);

}  // namespace

// Each month takes 32 slots, so some stand for no date. March 1 of kFirstYear is 2 * 32 + 0 = 64,
// and dateOfSlot(64) gives it back.
DaySlot daySlotOf(const CalendarDate& date) {
  return static_cast<DaySlot>((date.year - kFirstYear) * kSlotsAYear +
                              (date.month - 1) * kSlotsAMonth + date.day - 1);
}

CalendarDate dateOfSlot(DaySlot slot) {
  const int n = slot;
  return CalendarDate{n % kSlotsAYear / kSlotsAMonth + 1, n % kSlotsAMonth + 1,
                      kFirstYear + n / kSlotsAYear};
}

DayCounts countDays(const BillTable& table, const CalendarDate& last,
                    std::vector<std::uint32_t>& undated) {
  DayCounts counts;
  counts.slotOfRow.assign(table.rows.size(), DayCounts::kNotListed);
  std::vector<std::uint32_t>& first = counts.firstOfSlot;
  first.assign(kDaySlots + 1, 0);
  for (std::uint32_t row = 0; row < table.rows.size(); ++row) {
    const Bill& bill = table.rows[row];
    if (bill.amount < 0 || isBlankRow(bill)) continue;  // paid, or no bill at all
    const CalendarDate due = bill.dueDate();            // all zeros for no real date
    if (due.month == 0) {
      undated.push_back(row);
    } else if (due <= last) {
      const DaySlot slot = daySlotOf(due);
      counts.slotOfRow[row] = slot;
      // Counted one slot up, so that after the running sum first[slot] is where the slot's bills
      // begin and first[slot + 1] where they end.
      ++first[slot + 1u];
      ++counts.listed;
    }
  }
  for (std::size_t slot = 1; slot <= kDaySlots; ++slot) first[slot] += first[slot - 1];
  return counts;
}

}  // namespace duemark
