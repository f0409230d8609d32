#pragma once
// The outstanding bills in due-date order, as the reports list them.

#include <cstdint>
#include <vector>

#include "dates/calendar_date.h"
#include "dates/day_slots.h"
#include "ledger/bill_table.h"

namespace duemark {

// Every row that is neither paid nor blank, in due-date order and table
// order within a day, each as make(bill, row, slot) makes it; those due
// after `last` are left out, those with no real due date go to `undated`
// in table order. A counting sort: two passes over the table in its order,
// and what the caller needs of a bill is copied then, so that a report
// going through 100,000 bills by date reads nothing else.
// `asBeforePayments`: the bills marked paid this run are listed too, as
// they were before.
template <class Entry, class Make>
std::vector<Entry> billsByDate(const BillTable& table, const CalendarDate& last, Make make,
                               std::vector<std::uint32_t>& undated, bool asBeforePayments = false);

// How many days each slot holds, and each listed row's slot; the counting
// sort's first pass.
struct DayCounts {
  static constexpr DaySlot kNotListed = 0xFFFF;
  std::vector<DaySlot> slotOfRow;  // kNotListed for rows not listed
  DaySlot lowest = 0;              // the first listed day
  // Where each day's rows start in the sorted order, from `lowest` on.
  std::vector<std::uint32_t> firstOfSlot;
  std::size_t listed = 0;
};
DayCounts countDays(const BillTable& table, const CalendarDate& last,
                    std::vector<std::uint32_t>& undated, bool asBeforePayments = false);

template <class Entry, class Make>
std::vector<Entry> billsByDate(const BillTable& table, const CalendarDate& last, Make make,
                               std::vector<std::uint32_t>& undated, bool asBeforePayments) {
  DayCounts counts = countDays(table, last, undated, asBeforePayments);
  std::vector<Entry> sorted(counts.listed);
  for (std::uint32_t row = 0; row < table.rows.size(); ++row) {
    const DaySlot slot = counts.slotOfRow[row];
    if (slot != DayCounts::kNotListed)
      sorted[counts.firstOfSlot[slot - counts.lowest]++] = make(table.rows[row], row, slot);
  }
  return sorted;
}

}  // namespace duemark
