#include "ledger/bills_by_date.h"

#include <algorithm>


namespace duemark {

namespace {

constexpr int kSlotsAMonth = 32;
constexpr int kSlotsAYear = 12 * kSlotsAMonth;
static_assert(kDaySlots == (kLastYear - kFirstYear + 1) * kSlotsAYear);
static_assert(kDaySlots < DayCounts::kNotListed);

}  // namespace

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
                    std::vector<std::uint32_t>& undated, bool asBeforePayments) {
  DayCounts counts;
  counts.slotOfRow.assign(table.rows.size(), DayCounts::kNotListed);
  DaySlot highest = 0;
  counts.lowest = DayCounts::kNotListed;
  for (std::uint32_t row = 0; row < table.rows.size(); ++row) {
    const Bill& bill = table.rows[row];
    const bool paid = bill.amount < 0 && !(asBeforePayments && bill.paidThisRun);
    if (paid || isBlankRow(bill)) continue;  // or no bill at all
    const CalendarDate due = bill.dueDate();            // all zeros for no real date
    if (due.month == 0) {
      undated.push_back(row);
    } else if (due <= last) {
      const DaySlot slot = daySlotOf(due);
      counts.slotOfRow[row] = slot;
      counts.lowest = std::min(counts.lowest, slot);
      highest = std::max(highest, slot);
    }
  }
  if (counts.lowest > highest) return counts;  // nothing listed
  // Room for the days from the first to the last listed only: a small
  // table has a few of the 38,400.
  std::vector<std::uint32_t>& first = counts.firstOfSlot;
  first.assign(static_cast<std::size_t>(highest - counts.lowest) + 2, 0);
  for (const DaySlot slot : counts.slotOfRow) {
    if (slot == DayCounts::kNotListed) continue;
    ++first[static_cast<std::size_t>(slot - counts.lowest) + 1];
    ++counts.listed;
  }
  for (std::size_t i = 1; i < first.size(); ++i) first[i] += first[i - 1];
  return counts;
}

}  // namespace duemark
