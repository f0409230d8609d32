#include "ledger/bills_by_date.h"

#include <algorithm>

namespace duemark {

DatedRows datedRows(const BillTable& table, const CalendarDate& last,
                    std::vector<std::uint32_t>& undated, bool asBeforePayments) {
  DatedRows dated;
  // `last` may lie past 2079 (or, in a test, before 1980); capped below
  // kNoDaySlot, the due day's one test leaves out the undated too.
  const int lastDay = std::min(dayNumberOf(last), static_cast<int>(kDaySlots) - 1);
  const auto unpaid = [asBeforePayments](const Bill& bill) {
    return !(bill.amount < 0) || (asBeforePayments && bill.paidThisRun);
  };
  for (std::uint32_t row = 0; row < table.rows.size(); ++row) {
    const Bill& bill = table.rows[row];
    if (bill.dueDay > lastDay) {
      // A blank row is no bill at all.
      if (!bill.hasRealDate() && unpaid(bill) && !isBlankRow(bill)) undated.push_back(row);
      continue;
    }
    if (!unpaid(bill)) continue;
    dated.rows.push_back(row);
    dated.lowest = std::min(dated.lowest, bill.dueDay);
    dated.highest = std::max(dated.highest, bill.dueDay);
  }
  return dated;
}

}  // namespace duemark
