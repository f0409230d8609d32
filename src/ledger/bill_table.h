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

// A bill's name code, as typed (up to three letters) or read (up to 255
// bytes). Up to eight bytes are kept in place, and a longer name in a
// string of its own whose address those bytes then hold: 9 bytes a bill
// rather than a std::string's 32, for tables that may hold 100,000 rows.
// Reads as a std::string_view.
class BillName {
 public:
  BillName() = default;
  BillName(std::string_view text);  // NOLINT: a name is made from text everywhere
  BillName(const char* text) : BillName(std::string_view(text)) {}
  BillName(const std::string& text) : BillName(std::string_view(text)) {}
  BillName(const BillName& other) : BillName(other.view()) {}
  BillName(BillName&& other) noexcept;
  BillName& operator=(BillName other) noexcept;
  ~BillName() { delete spill(); }

  std::string_view view() const {
    return size_ == kSpilled ? std::string_view(*spill()) : std::string_view(bytes_, size_);
  }
  operator std::string_view() const { return view(); }
  const char* data() const { return view().data(); }
  std::size_t size() const { return view().size(); }
  bool empty() const { return size() == 0; }
  int compare(const BillName& other) const { return view().compare(other.view()); }
  std::size_t copy(char* to, std::size_t count) const { return view().copy(to, count); }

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
  static constexpr std::size_t kInline = 8;
  static constexpr unsigned char kSpilled = 0xFF;  // size_ of a name longer than kInline
  static_assert(sizeof(std::string*) <= kInline);
  // The string of a longer name, else nullptr.
  std::string* spill() const {
    std::string* text = nullptr;
    if (size_ == kSpilled) std::memcpy(&text, bytes_, sizeof text);
    return text;
  }
  char bytes_[kInline] = {};  // the name, or the address of its string
  unsigned char size_ = 0;    // of the name in bytes_, or kSpilled
};

// The name first, so that the address a long name's bytes hold is aligned
// where leak checkers look for one; 32 bytes a row.
struct alignas(8) Bill {
  Bill() = default;
  Bill(BillName name, float amount = 0, float month = 0, float day = 0, float year = 0,
       bool paidThisRun = false)
      : name(std::move(name)), paidThisRun(paidThisRun), dueDay(daySlotOf(month, day, year)),
        amount(amount), month(month), day(day), year(year) {}

  BillName name;  // name code as typed or read
  // Marked paid during this run, so left out of the save. A negative amount
  // read from the file shows as paid too, but is written back as it is.
  bool paidThisRun = false;
  // Paid this run and written to the record of payments, by an earlier save
  // of the run: not written there again.
  bool paymentRecorded = false;
  // The due date's slot, when the stored numbers form a real date in
  // 1980-2079; else kNoDaySlot.
  DaySlot dueDay = kNoDaySlot;
  // The day a payment made elsewhere (a task ticked on a phone) was made,
  // for its record; kNoDaySlot: the day the save records it.
  DaySlot paidDay = kNoDaySlot;
  float amount = 0;  // > 0 outstanding, < 0 paid, 0 neither
  // As read: a hand-edited file may hold anything here. A bill's date never
  // changes once it is made, so its due day is worked out then.
  float month = 0;
  float day = 0;
  float year = 0;  // four digits
  bool hasRealDate() const { return dueDay != kNoDaySlot; }
  CalendarDate dueDate() const;  // only when hasRealDate(); else all zeros
  // Due on `date`; never on a date that is no real day.
  bool isDueOn(const CalendarDate& date) const;
};
static_assert(sizeof(Bill) == 32);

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
