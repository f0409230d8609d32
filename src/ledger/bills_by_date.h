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
// in table order. A counting sort: one pass over the table, two over the
// rows it lists, in table order, and what the caller needs of a bill is
// copied then, so that a report going through 100,000 bills by date reads
// nothing else.
// `asBeforePayments`: the bills marked paid this run are listed too, as
// they were before.
template <class Entry, class Make>
std::vector<Entry> billsByDate(const BillTable& table, const CalendarDate& last, Make make,
                               std::vector<std::uint32_t>& undated, bool asBeforePayments = false);

// The rows billsByDate lists, in table order, and the days they span;
// the undated go to `undated`. One pass over the table, which for most
// rows reads the due day alone.
struct DatedRows {
  std::vector<std::uint32_t> rows;
  DaySlot lowest = kNoDaySlot;  // the first listed day, kNoDaySlot for none
  DaySlot highest = 0;
};
DatedRows datedRows(const BillTable& table, const CalendarDate& last,
                    std::vector<std::uint32_t>& undated, bool asBeforePayments = false);

template <class Entry, class Make>
std::vector<Entry> billsByDate(const BillTable& table, const CalendarDate& last, Make make,
                               std::vector<std::uint32_t>& undated, bool asBeforePayments) {
  const DatedRows dated = datedRows(table, last, undated, asBeforePayments);
  std::vector<Entry> sorted(dated.rows.size());
  if (sorted.empty()) return sorted;
  // Where each day's rows start in the sorted order, from `lowest` on.
  std::vector<std::uint32_t> first(static_cast<std::size_t>(dated.highest - dated.lowest) + 2, 0);
  for (const std::uint32_t row : dated.rows) ++first[table.rows[row].dueDay - dated.lowest + 1u];
  for (std::size_t i = 1; i < first.size(); ++i) first[i] += first[i - 1];
  for (const std::uint32_t row : dated.rows) {
    const Bill& bill = table.rows[row];
    sorted[first[bill.dueDay - dated.lowest]++] = make(bill, row, bill.dueDay);
  }
  return sorted;
}

}  // namespace duemark
