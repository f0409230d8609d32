#pragma once
// The outstanding bills as an iCalendar file (RFC 5545): one all-day event
// per bill with a real due date.

#include <string>
#include <string_view>
#include <vector>

#include "console/report_text.h"
#include "ledger/bill_table.h"
#include "ledger/payment_record.h"

namespace duemark {

// How many days before its due date an outstanding bill's event reminds;
// 0 gives no reminder.
inline constexpr int kDefaultRemindDays = 3;
inline constexpr int kMaxRemindDays = 60;

struct CalendarExport {
  std::string text;
  int leftOut = 0;  // bills whose stored date is no real date
};

// stampUtc: the DTSTAMP of every event, "YYYYMMDDTHHMMSSZ". An event's UID
// is made of the bill's name code bytes, its due date and its place among
// the bills of that name and date, so an export made again after an amount
// changed names the same events. Each event has an alarm `remindDays`
// before the due day (none for 0). `paid`: payments, newest first, whose
// bills are exported after the outstanding ones as cancelled events (with
// no alarm) under the UIDs they had while due. `recorded`: every UID of the
// record of payments (those of `paid` among them), which no outstanding
// bill takes.
CalendarExport exportCalendar(const BillTable& table, std::string_view stampUtc,
                              std::string_view version, int remindDays = kDefaultRemindDays,
                              const std::vector<Payment>& paid = {},
                              const RecordedUids& recorded = {});
// The same text handed to `write` a piece at a time (a large export never
// sits in memory whole); stops when `write` returns false. Returns the
// number of bills left out.
int exportCalendar(const BillTable& table, std::string_view stampUtc, std::string_view version,
                   const TextSink& write, int remindDays = kDefaultRemindDays,
                   const std::vector<Payment>& paid = {}, const RecordedUids& recorded = {});

}  // namespace duemark
