/*
 * Stores bill names compactly, turns due days back into dates and numbers, and changes or searches
 * the table's rows. A name of up to eight bytes sits in the object; a longer one, or one with a
 * date or day to keep, moves to an owned heap block, which size_ marks. Bills with a real date
 * rebuild their numbers from dueDay, the others read them from the name.
 */
#include "ledger/bill_table.h"

#include <algorithm>
#include <utility>

#include "dates/date_rules.h"

namespace duemark {

BillName::BillName(std::string_view text) {
  if (text.size() > kInline) {
    spillInto(new Spill{std::string(text), {}});
    return;
  }
  // Two overlapping copies of four bytes, or of the first, middle and last
  // byte: a copy of any length up to eight with no call and at most one
  // branch, as every row loaded makes one.
  const std::size_t size = text.size();
  // With five bytes the two copies cover 0 to 3 and 1 to 4; with two bytes, the indexes below are
  // 0, 1 and 1.
  if (size >= 4) {
    std::memcpy(bytes_, text.data(), 4);
    std::memcpy(bytes_ + size - 4, text.data() + size - 4, 4);
  } else if (size > 0) {
    bytes_[0] = text[0];
    bytes_[size / 2] = text[size / 2];
    bytes_[size - 1] = text[size - 1];
  }
  size_ = static_cast<unsigned char>(size);
}

BillName::BillName(const BillName& other) {
  if (const Spill* block = other.spill()) {
    spillInto(new Spill(*block));
  } else {
    std::copy_n(other.bytes_, kInline, bytes_);
    size_ = other.size_;
  }
}

// Zeroing the source's size leaves it an empty name that no longer owns the block, so its
// destructor doesn't delete it.
BillName::BillName(BillName&& other) noexcept : size_(std::exchange(other.size_, 0)) {
  std::copy_n(other.bytes_, kInline, bytes_);
}

// The old block leaves in the by-value parameter and is freed with it, so self-assignment works
// too.
BillName& BillName::operator=(BillName other) noexcept {
  std::swap_ranges(bytes_, bytes_ + kInline, other.bytes_);
  std::swap(size_, other.size_);
  return *this;
}

void BillName::keepDate(const DateNumbers& date) {
  // Numbers of all zero bits are what keptDate() gives anyway (the empty row).
  static constexpr DateNumbers kNone{};
  if (size_ != kSpilled && std::memcmp(&date, &kNone, sizeof date) == 0) return;
  if (Spill* block = spill()) {
    block->date = date;
    return;
  }
  // The text is copied out before spillInto overwrites bytes_ with the address.
  spillInto(new Spill{std::string(view()), date, kNoDaySlot});
}

void BillName::keepDay(DaySlot day) {
  if (Spill* block = spill()) {
    block->day = day;
    return;
  }
  if (day == kNoDaySlot) return;
  spillInto(new Spill{std::string(view()), {}, day});
}

DateNumbers Bill::dateNumbers() const {
  if (!hasRealDate()) return name.keptDate();
  const CalendarDate due = dateOfSlot(dueDay);
  return {static_cast<float>(due.month), static_cast<float>(due.day), static_cast<float>(due.year)};
}

CalendarDate Bill::dueDate() const {
  if (!hasRealDate()) return CalendarDate{};  // the numbers might not even fit an int
  return dateOfSlot(dueDay);
}

double storedDateKey(const Bill& bill) {
  const DateNumbers date = bill.dateNumbers();
  // 31 December 2024 gives 810015 and 1 January 2025 gives 810033, so the order holds across a
  // year's end.
  return static_cast<double>(date.year) * 400 + static_cast<double>(date.month) * 32 + date.day;
}

bool isBlankRow(const Bill& bill) {
  if (bill.hasRealDate()) return false;  // month 0 is no real date
  const DateNumbers date = bill.dateNumbers();
  return bill.name.empty() && bill.amount == 0 && date.month == 0 && date.day == 0 &&
         date.year == 0;
}

PastDueTest::PastDueTest(const CalendarDate& today)
    : todayKey_(static_cast<double>(dateKey(today))), todayIsReal_(isRealDate(today)) {
  if (todayIsReal_) todaySlot_ = daySlotOf(today);
}

void markPaid(BillTable& table, std::size_t row) {
  Bill& bill = table.rows[row];
  table.billsModified = true;
  // A paid bill stops here, or a second call would make its amount positive again; a NaN stops
  // here too.
  if (!(bill.amount > 0)) return;
  bill.amount = -bill.amount;
  bill.paidThisRun = true;
}

void changeAmount(BillTable& table, std::size_t row, float amount) {
  table.rows[row].amount = amount;
  table.billsModified = true;
}

void appendBill(BillTable& table, std::string_view name, float amount, const CalendarDate& due) {
  table.rows.emplace_back(BillName(name), amount, static_cast<float>(due.month),
                          static_cast<float>(due.day), static_cast<float>(due.year));
  table.billsModified = true;
}

int findBill(const BillTable& table, std::string_view name, float amount) {
  for (std::size_t i = 0; i < table.rows.size(); ++i) {
    const Bill& bill = table.rows[i];
    // Paid amounts are negative, so a search for a positive amount passes over paid bills.
    if (bill.name == name && bill.amount == amount) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace duemark
