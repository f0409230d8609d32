#pragma once
// Today by the system clock and the bills of the data file, as the full
// screen, the reports and the publisher alike start with them.

#include <string>
#include <vector>

#include "dates/calendar_date.h"
#include "ledger/bill_table.h"
#include "ledger/payment_record.h"
#include "ports/clock.h"
#include "ports/data_store.h"
#include "ports/payment_store.h"
#include "ports/result.h"

namespace duemark {

// Today by the system clock, or why it cannot be.
Result systemToday(Clock& clock, CalendarDate& today);

// Today and the bills, or why not.
Result readBills(Clock& clock, DataStore& store, CalendarDate& today, BillTable& bills);

// The record of payments beside the data file, or why it cannot be read.
// Records that do not read as payments are passed over and counted in
// `record.damaged`: the rest still serve, and damagedNote says so.
Result readPaymentRecord(PaymentStore& store, PaymentRecord& record);
// What to tell the user of the `damaged` records passed over; "" for none.
std::string damagedNote(int damaged);

// What the calendar export reads: today, the bills, the payments it shows
// as cancelled events (those of the last 31 days, newest first) and the
// UIDs of the whole record. The export only adds those to what it shows, so
// a record that cannot be read leaves them out and becomes a note, as
// damaged records do.
struct CalendarSources {
  CalendarDate today;
  BillTable bills;
  PaymentRecord record;  // what `paid` and `recorded` view
  std::vector<Payment> paid;
  RecordedUids recorded;
  std::vector<std::string> notes;  // for standard error; none stops the export
};
Result readCalendarSources(Clock& clock, DataStore& store, PaymentStore& payments,
                           CalendarSources& sources);

}  // namespace duemark
