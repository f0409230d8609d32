#include "ledger/bill_table.h"

#include "dates/date_rules.h"

namespace duemark {

bool Bill::hasRealDate() const { return isRealDate(month, day, year); }

CalendarDate Bill::dueDate() const {
  if (!hasRealDate()) return CalendarDate{};  // the numbers might not even fit an int
  return CalendarDate{static_cast<int>(month), static_cast<int>(day), static_cast<int>(year)};
}

bool isPastDue(const Bill& bill, const CalendarDate& today) {
  return bill.amount > 0 && bill.hasRealDate() && bill.dueDate() <= today;
}

void markPaid(Bill& bill) {
  if (!(bill.amount > 0)) return;
  bill.amount = -bill.amount;
  bill.paidThisRun = true;
}

void appendBill(BillTable& table, std::string_view name, float amount, const CalendarDate& due) {
  table.rows.push_back(Bill{std::string(name), amount, static_cast<float>(due.month),
                            static_cast<float>(due.day), static_cast<float>(due.year)});
  table.billsModified = true;
}

int findBill(const BillTable& table, std::string_view name, float amount) {
  for (std::size_t i = 0; i < table.rows.size(); ++i) {
    const Bill& bill = table.rows[i];
    if (bill.name == name && bill.amount == amount) return static_cast<int>(i);
  }
  return -1;
}

int findBillOn(const BillTable& table, std::string_view name, float amount,
               const CalendarDate& due) {
  for (std::size_t i = 0; i < table.rows.size(); ++i) {
    const Bill& bill = table.rows[i];
    if (bill.name == name && bill.amount == amount && bill.hasRealDate() &&
        bill.dueDate() == due)
      return static_cast<int>(i);
  }
  return -1;
}

}  // namespace duemark
