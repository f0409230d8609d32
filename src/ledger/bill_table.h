#pragma once
// The bill table: rows in file order, then the bills added during the run.
// Rows are never removed or reordered; a negative amount shows a bill paid.
// The table grows as needed, so no bill is ever lost to its size.

#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dates/calendar_date.h"
#include "dates/day_slots.h"

namespace duemark {

// The three numbers of a stored due date, as read: a hand-edited file may
// hold anything here.
struct DateNumbers {
  float month = 0;
  float day = 0;
  float year = 0;  // four digits
};

// A bill's name code, as typed (up to three letters) or read (up to 255
// bytes). Up to eight bytes are kept in place, and a longer name in a
// block of its own whose address those bytes then hold: 9 bytes a bill
// rather than a std::string's 32, for tables that may hold 100,000 rows.
// The block also holds what few bills need: the numbers of a stored date
// that forms no real date (a real date is its due day alone), and the day
// of a payment made elsewhere.
// Reads as a std::string_view.
class BillName {
 public:
  BillName() = default;
  BillName(std::string_view text);  // NOLINT: a name is made from text everywhere
  BillName(const char* text) : BillName(std::string_view(text)) {}
  BillName(const std::string& text) : BillName(std::string_view(text)) {}
  BillName(const BillName& other);
  BillName(BillName&& other) noexcept;
  BillName& operator=(BillName other) noexcept;
  ~BillName() { delete spill(); }

  std::string_view view() const {
    return size_ == kSpilled ? std::string_view(spill()->text) : std::string_view(bytes_, size_);
  }
  operator std::string_view() const { return view(); }
  const char* data() const { return view().data(); }
  std::size_t size() const { return view().size(); }
  bool empty() const { return size() == 0; }
  int compare(const BillName& other) const { return view().compare(other.view()); }
  std::size_t copy(char* to, std::size_t count) const { return view().copy(to, count); }

  // The numbers kept with the name, all 0 when none were.
  DateNumbers keptDate() const { return size_ == kSpilled ? spill()->date : DateNumbers{}; }
  void keepDate(const DateNumbers& date);
  // A day kept with the name, kNoDaySlot when none was.
  DaySlot keptDay() const { return size_ == kSpilled ? spill()->day : kNoDaySlot; }
  void keepDay(DaySlot day);

  friend bool operator==(const BillName& a, const BillName& b) { return a.view() == b.view(); }
  friend bool operator==(const BillName& a, std::string_view b) { return a.view() == b; }
  friend bool operator==(const BillName& a, const char* b) { return a.view() == b; }
  friend bool operator==(const BillName& a, const std::string& b) { return a.view() == b; }
  friend auto operator<=>(const BillName& a, const BillName& b) { return a.view() <=> b.view(); }
  // Printed as its text (a template, so that this header needs no <ostream>).
  template <class Stream>
  friend Stream& operator<<(Stream& out, const BillName& name) {
    out << name.view();
    return out;
  }

 private:
  struct Spill {
    std::string text;
    DateNumbers date;
    DaySlot day = kNoDaySlot;
  };
  static constexpr std::size_t kInline = 8;
  static constexpr unsigned char kSpilled = 0xFF;  // size_ of a name kept in a Spill
  static_assert(sizeof(Spill*) <= kInline);
  // The block of a spilled name, else nullptr.
  Spill* spill() const {
    Spill* block = nullptr;
    if (size_ == kSpilled) std::memcpy(&block, bytes_, sizeof block);
    return block;
  }
  void spillInto(Spill* block) {
    std::memcpy(bytes_, &block, sizeof block);
    size_ = kSpilled;
  }
  char bytes_[kInline] = {};  // the name, or the address of its Spill
  unsigned char size_ = 0;    // of the name in bytes_, or kSpilled
};

// The name first, so that the address a long name's bytes hold is aligned
// where leak checkers look for one; 16 bytes a row.
struct alignas(8) Bill {
  Bill() : Bill(BillName()) {}
  Bill(BillName name, float amount = 0, float month = 0, float day = 0, float year = 0,
       bool paidThisRun = false)
      : Bill(std::move(name), amount, {month, day, year},
             KnownDueDay{daySlotOf(month, day, year)}) {
    this->paidThisRun = paidThisRun;
  }
  // The same, with the due day its numbers give already worked out.
  struct KnownDueDay {
    DaySlot slot;
  };
  Bill(BillName name, float amount, const DateNumbers& date, KnownDueDay due)
      : name(std::move(name)), dueDay(due.slot), amount(amount) {
    if (!hasRealDate()) this->name.keepDate(date);
  }
  // The same with the name built in place, as the loader makes each row.
  Bill(std::string_view name, float amount, const DateNumbers& date, KnownDueDay due)
      : name(name), dueDay(due.slot), amount(amount) {
    if (!hasRealDate()) this->name.keepDate(date);
  }

  // Name code as typed or read. A bill's name and date never change once
  // it is made, so a stored date kept with the name stays with it.
  BillName name;
  // Marked paid during this run, so left out of the save. A negative amount
  // read from the file shows as paid too, but is written back as it is.
  bool paidThisRun : 1 = false;
  // Paid this run and written to the record of payments, by an earlier save
  // of the run: not written there again.
  bool paymentRecorded : 1 = false;
  // The due date's slot, when the stored numbers form a real date in
  // 1980-2079; else kNoDaySlot, and the numbers are kept with the name.
  // A bill's date never changes once it is made.
  DaySlot dueDay = kNoDaySlot;
  float amount = 0;  // > 0 outstanding, < 0 paid, 0 neither

  // The day a payment made elsewhere (a task ticked on a phone) was made,
  // for its record; kNoDaySlot: the day the save records it. Kept with the
  // name, as few bills have one.
  DaySlot paidDay() const { return name.keptDay(); }
  void setPaidDay(DaySlot day) { name.keepDay(day); }

  bool hasRealDate() const { return dueDay != kNoDaySlot; }
  // The stored numbers, as read or as the real date gives them.
  DateNumbers dateNumbers() const;
  float month() const { return dateNumbers().month; }
  float day() const { return dateNumbers().day; }
  float year() const { return dateNumbers().year; }
  CalendarDate dueDate() const;  // only when hasRealDate(); else all zeros
  // Due on `date`; never on a date that is no real day.
  bool isDueOn(const CalendarDate& date) const;
};
static_assert(sizeof(Bill) == 16);

struct BillTable {
  std::vector<Bill> rows{Bill{}};  // always at least row 0
  bool billsModified = false;
};

// year * 400 + month * 32 + day of the stored numbers, the key that orders
// every date (dateKey): a real date's own key, and a place in that order
// for stored numbers that form no real date.
double storedDateKey(const Bill& bill);

// A row that holds nothing at all: the empty table's row 0, or a blank line.
bool isBlankRow(const Bill& bill);

// Unpaid, and due on or before `today` by the stored date's key: a bill due
// today already counts as past due, and so does a stored date that is no
// real date but orders before today. Today is worked out once, for a pass
// over the whole table.
class PastDueTest {
 public:
  explicit PastDueTest(const CalendarDate& today);
  bool operator()(const Bill& bill) const {
    if (!(bill.amount > 0)) return false;
    // A real date's slot orders as its key does.
    if (bill.hasRealDate() && todayIsReal_) return bill.dueDay <= todaySlot_;
    return storedDateKey(bill) <= todayKey_;  // a NaN orders nowhere: never past due
  }

 private:
  double todayKey_;
  DaySlot todaySlot_ = 0;
  bool todayIsReal_;
};

// Negates a positive amount and leaves the bill out of the save; a bill of
// amount 0 stays as it is.
void markPaid(Bill& bill);
void appendBill(BillTable& table, std::string_view name, float amount, const CalendarDate& due);
// The first row with exactly this name and amount, or -1.
int findBill(const BillTable& table, std::string_view name, float amount);
// The same, with the due date also matching (cursor mode knows the cell).
int findBillOn(const BillTable& table, std::string_view name, float amount,
               const CalendarDate& due);

}  // namespace duemark
