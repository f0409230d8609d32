#pragma once
// The bills as a CalDAV task list: one VTODO a bill, under the UID its
// event has in the calendar export, and the bills paid lately as the same
// tasks, completed.

#include <string>
#include <string_view>
#include <vector>

#include "ledger/bill_table.h"
#include "ledger/payment_record.h"

namespace duemark {

struct TaskItem {
  std::string uid;
  // A VCALENDAR holding the one VTODO, whose last lines are kTaskEnd.
  std::string text;
  bool open = false;  // the bill is outstanding (NEEDS-ACTION)
};
inline constexpr std::string_view kTaskEnd = "END:VTODO\r\nEND:VCALENDAR\r\n";

// What a task's SUMMARY says, unescaped: the name code as the cell shows
// it, in UTF-8 without the padding, and the amount ("RNT $450.00").
std::string taskTitle(std::string_view name, float amount);

// stampUtc: the DTSTAMP, "YYYYMMDDTHHMMSSZ". Each outstanding bill's task
// is due on its day with an alarm `remindDays` before it (none for 0);
// `paid` (newest first, as readCalendarSources gives them) follow as
// completed tasks on the day they were paid, without alarms, a UID that an
// outstanding bill holds staying that bill's.
std::vector<TaskItem> exportTasks(const BillTable& table, const std::vector<Payment>& paid,
                                  std::string_view stampUtc, std::string_view version,
                                  int remindDays);

// Each row's task UID ("" for a row without one), as exportTasks names
// them: the UID the row's event has in the calendar export.
std::vector<std::string> taskUids(const BillTable& table);

}  // namespace duemark
