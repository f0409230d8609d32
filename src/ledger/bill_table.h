#pragma once
// The bill table: rows in file order, then the bills added during the run.
// Rows are never removed or reordered; a negative amount shows a bill paid.
// The table grows as needed, so no bill is ever lost to its size.

#include <string>
#include <string_view>
#include <vector>

#include "dates/calendar_date.h"

namespace duemark {

struct Bill {
  std::string name;   // name code as typed or read
  float amount = 0;   // > 0 outstanding, < 0 paid, 0 neither
  float month = 0;    // as read: a hand-edited file may hold anything here
  float day = 0;
  float year = 0;     // four digits
  // Marked paid during this run, so left out of the save. A negative amount
  // read from the file shows as paid too, but is written back as it is.
  bool paidThisRun = false;
  // The due date, when the stored numbers form a real date in 1980-2079.
  bool hasRealDate() const;
  CalendarDate dueDate() const;  // only when hasRealDate(); else all zeros
};

struct BillTable {
  std::vector<Bill> rows{Bill{}};  // always at least row 0
  bool billsModified = false;

  int lastBillIndex() const { return static_cast<int>(rows.size()) - 1; }
};

// Unpaid, with a real due date on or before `today`: a bill due today
// already counts as past due.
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
