#pragma once
// Today by the system clock and the bills of the data file, as the full
// screen, the reports and the publisher alike start with them.

#include <optional>

#include "dates/calendar_date.h"
#include "ledger/bill_table.h"
#include "ports/clock.h"
#include "ports/data_store.h"

namespace duemark {

// Today, or nothing once a message saying why is on standard error.
std::optional<CalendarDate> systemToday(Clock& clock);

// Today and the bills; false after a message on standard error.
bool readLedger(Clock& clock, DataStore& store, CalendarDate& today, BillTable& bills);

}  // namespace duemark
