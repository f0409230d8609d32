#include "ledger/bill_table.h"

#include <algorithm>
#include <utility>

#include "dates/date_rules.h"

namespace duemark {

BillName::BillName(std::string_view text) {
  if (text.size() > kInline) {
    spill_ = new std::string(text);
    return;
  }
  text.copy(inline_, text.size());
  size_ = static_cast<unsigned char>(text.size());
}

BillName::BillName(BillName&& other) noexcept
    : spill_(std::exchange(other.spill_, nullptr)), size_(std::exchange(other.size_, 0)) {
  std::copy_n(other.inline_, kInline, inline_);
}

BillName& BillName::operator=(BillName other) noexcept {
  std::swap(spill_, other.spill_);
  std::swap_ranges(inline_, inline_ + kInline, other.inline_);
  std::swap(size_, other.size_);
  return *this;
}

bool Bill::hasRealDate() const { return isRealDate(month, day, year); }

CalendarDate Bill::dueDate() const {
  if (!hasRealDate()) return CalendarDate{};  // the numbers might not even fit an int
  return CalendarDate{static_cast<int>(month), static_cast<int>(day), static_cast<int>(year)};
}

double storedDateKey(const Bill& bill) {
  return static_cast<double>(bill.year) * 400 + static_cast<double>(bill.month) * 32 + bill.day;
}

bool isBlankRow(const Bill& bill) {
  return bill.name.empty() && bill.amount == 0 && bill.month == 0 && bill.day == 0 &&
         bill.year == 0;
}

bool isPastDue(const Bill& bill, const CalendarDate& today) {
  // A NaN among the numbers orders nowhere, so it is never past due.
  return bill.amount > 0 && storedDateKey(bill) <= static_cast<double>(dateKey(today));
}

void markPaid(Bill& bill) {
  if (!(bill.amount > 0)) return;
  bill.amount = -bill.amount;
  bill.paidThisRun = true;
}

void appendBill(BillTable& table, std::string_view name, float amount, const CalendarDate& due) {
  table.rows.push_back(Bill{BillName(name), amount, static_cast<float>(due.month),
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
