#pragma once
// The bill table: rows in file order, then the bills added during the run.
// Rows are never removed or reordered; a negative amount shows a bill paid.
// The table grows as needed, so no bill is ever lost to its size.

#include <string>
#include <string_view>
#include <vector>

#include "dates/calendar_date.h"

namespace duemark {

// A bill's name code, as typed (up to three letters) or read (up to 255
// bytes). Up to seven bytes are kept in place and a longer name in a string
// of its own: 16 bytes a bill rather than a std::string's 32, for tables
// that may hold 100,000 rows. Reads as a std::string_view.
class BillName {
 public:
  BillName() = default;
  BillName(std::string_view text);  // NOLINT: a name is made from text everywhere
  BillName(const char* text) : BillName(std::string_view(text)) {}
  BillName(const std::string& text) : BillName(std::string_view(text)) {}
  BillName(const BillName& other) : BillName(other.view()) {}
  BillName(BillName&& other) noexcept;
  BillName& operator=(BillName other) noexcept;
  ~BillName() { delete spill_; }

  std::string_view view() const {
    return spill_ != nullptr ? std::string_view(*spill_) : std::string_view(inline_, size_);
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
  static constexpr std::size_t kInline = 7;
  std::string* spill_ = nullptr;  // a name longer than kInline bytes
  char inline_[kInline] = {};
  unsigned char size_ = 0;  // of the name in inline_
};

struct Bill {
  BillName name;      // name code as typed or read
  float amount = 0;   // > 0 outstanding, < 0 paid, 0 neither
  float month = 0;    // as read: a hand-edited file may hold anything here
  float day = 0;
  float year = 0;     // four digits
  // Marked paid during this run, so left out of the save. A negative amount
  // read from the file shows as paid too, but is written back as it is.
  bool paidThisRun = false;
  // Paid this run and written to the record of payments, by an earlier save
  // of the run: not written there again.
  bool paymentRecorded = false;
  // The due date, when the stored numbers form a real date in 1980-2079.
  bool hasRealDate() const;
  CalendarDate dueDate() const;  // only when hasRealDate(); else all zeros
};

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
// real date but orders before today.
bool isPastDue(const Bill& bill, const CalendarDate& today);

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
