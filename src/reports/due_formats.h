#pragma once
// The due report for programs: the same bills in the same order as the
// text, as one JSON document or as CSV.

#include <optional>

#include "console/report_text.h"
#include "dates/calendar_date.h"
#include "ledger/bill_table.h"
#include "ledger/event_uid.h"

namespace duemark {

// {"today", "days", "bills": [one object a dated bill: "date", "weekday",
// "name", "amount" (a number), "amount_shown" (as the calendar writes it),
// "state" ("past due" or "outstanding", the calendar's red or brown),
// "days_off" (from today, below 0 for days gone by), "uid" (its calendar
// event's), with a balance also "balance", "balance_shown" and
// "below_zero"], "undated": [the bills whose stored date is no real date:
// "name", "amount", "amount_shown", "stored_date"], "totals": {"total_due",
// "total_due_shown", "past_due", "past_due_shown"}, with a balance also
// "balance": {"start", "lowest", "lowest_shown", "lowest_on"}}.
// True as DueReport::pastDue. `recorded`: the record of payments' UIDs,
// which no bill's event takes (see eventPlaces).
bool dueJson(const BillTable& table, const CalendarDate& today, int days,
             std::optional<float> balance, const TextSink& write,
             const RecordedUids& recorded = {});
// A header line, then one line a bill in the same order and with the same
// fields (undated ones with an empty date, weekday, days_off and uid, and
// "no real date" as their state), lines ended by CR LF.
bool dueCsv(const BillTable& table, const CalendarDate& today, int days,
            std::optional<float> balance, const TextSink& write, const RecordedUids& recorded = {});

}  // namespace duemark
