#include "ledger/bills_by_date.h"

#include <algorithm>

namespace duemark {

namespace {

static_assert(kDaySlots < DayCounts::kNotListed);

}  // namespace

DayCounts countDays(const BillTable& table, const CalendarDate& last,
                    std::vector<std::uint32_t>& undated, bool asBeforePayments) {
  DayCounts counts;
  counts.slotOfRow.assign(table.rows.size(), DayCounts::kNotListed);
  DaySlot highest = 0;
  counts.lowest = DayCounts::kNotListed;
  // `last` may lie past 2079 (or, in a test, before 1980).
  const int lastDay = dayNumberOf(last);
  for (std::uint32_t row = 0; row < table.rows.size(); ++row) {
    const Bill& bill = table.rows[row];
    const bool paid = bill.amount < 0 && !(asBeforePayments && bill.paidThisRun);
    if (paid || isBlankRow(bill)) continue;  // or no bill at all
    const DaySlot slot = bill.dueDay;
    if (slot == kNoDaySlot) {
      undated.push_back(row);
    } else if (slot <= lastDay) {
      counts.slotOfRow[row] = slot;
      counts.lowest = std::min(counts.lowest, slot);
      highest = std::max(highest, slot);
    }
  }
  if (counts.lowest > highest) return counts;  // nothing listed
  // Room for the days from the first to the last listed only: a small
  // table has a few of the 36,525.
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
