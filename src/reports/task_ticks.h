#pragma once
// Tasks ticked off on the server, as the publisher hands them to duemark
// over a pipe, and the payments they make here: a tick pays its bill only
// when the task still says what the bill says.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dates/calendar_date.h"
#include "ledger/bill_table.h"
#include "ledger/payment_record.h"

namespace duemark {

struct TaskTick {
  std::string uid;
  std::string due;                          // the task's due day, "YYYYMMDD"; "" when it is none
  std::string title;                        // its SUMMARY, unescaped
  std::optional<CalendarDate> completedOn;  // in local time; none: today
};

// One line of the pipe ("tick" and its fields, tab-separated, each with
// "%", tabs, line ends and other control bytes as %XX), and back.
std::string tickLine(const TaskTick& tick);
std::optional<TaskTick> readTickLine(std::string_view line);

struct TicksTaken {
  int paid = 0;
  // Ticks left unpaid, each said whole for standard error.
  std::vector<std::string> conflicts;
};

// Marks paid each outstanding bill whose task is ticked and says what the
// bill says (its due day and its title), on the day the task was completed
// (today when none or a later one is given). A tick whose bill changed
// here, or whose UID and due day the record already holds a payment for,
// pays nothing and becomes a conflict. `uids`: taskUids(bills).
TicksTaken takeTicks(BillTable& bills, const std::vector<std::string>& uids,
                     const std::vector<TaskTick>& ticks, const PaymentRecord& record,
                     const CalendarDate& today);

}  // namespace duemark
