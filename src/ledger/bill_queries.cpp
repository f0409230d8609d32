#include "ledger/bill_queries.h"

#include "dates/day_slots.h"

namespace duemark {

namespace {

// Bills with no usable due date (a hand-edited file) never lead a page.
template <typename Accept>
std::optional<CalendarDate> findOldest(const BillTable& table, Accept accept) {
  DaySlot oldest = kNoDaySlot;
  for (const Bill& bill : table.rows) {
    if (bill.amount > 0 && bill.dueDay < oldest && accept(bill)) oldest = bill.dueDay;
  }
  if (oldest == kNoDaySlot) return std::nullopt;
  return dateOfSlot(oldest);
}

}  // namespace

std::optional<CalendarDate> findOldestUnpaid(const BillTable& table) {
  return findOldest(table, [](const Bill&) { return true; });
}

std::optional<CalendarDate> findOldestUnpaidByName(const BillTable& table, std::string_view name) {
  return findOldest(table, [name](const Bill& bill) { return bill.name == name; });
}

}  // namespace duemark
