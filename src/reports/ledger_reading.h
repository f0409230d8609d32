#pragma once
// Today by the system clock and the bills of the data file, as the full
// screen, the reports and the publisher alike start with them.

#include <optional>
#include <vector>

#include "dates/calendar_date.h"
#include "ledger/bill_table.h"
#include "ledger/payment_record.h"
#include "ports/clock.h"
#include "ports/data_store.h"
#include "ports/payment_store.h"

namespace duemark {

// Today, or nothing once a message saying why is on standard error.
std::optional<CalendarDate> systemToday(Clock& clock);

// Today and the bills; false after a message on standard error.
bool readLedger(Clock& clock, DataStore& store, CalendarDate& today, BillTable& bills);

// The record of payments beside the data file; false after a message on
// stderr. Records that do not read as payments are passed over and counted
// there: the rest still serve. A report that only adds to what it shows
// from the record (the export's paid events) goes on without one that
// cannot be read (`needed` false): it says so and takes none.
bool readPaymentRecord(PaymentStore& store, PaymentRecord& record, bool needed = true);

// What the calendar export reads: today, the bills, and the payments it
// shows as cancelled events (those of the last 31 days, newest first; none,
// said on stderr, when the record cannot be read); false after a message on
// stderr.
struct CalendarSources {
  CalendarDate today;
  BillTable bills;
  std::vector<Payment> paid;
};
bool readCalendarSources(Clock& clock, DataStore& store, PaymentStore& payments,
                         CalendarSources& sources);

}  // namespace duemark
