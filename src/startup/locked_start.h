#pragma once
// The start of every run that may save the data file, the full screen's and
// --add's alike: the directory's lock, then the file's, the temporary files
// of an interrupted save removed, today, and the bills read.

#include "dates/calendar_date.h"
#include "ledger/bill_table.h"
#include "system/file_store.h"
#include "system/payment_file.h"
#include "system/system_clock.h"

namespace duemark {

// What such a run holds; the lock lasts as long as it.
struct LockedRun {
  FileStore store{"."};
  PaymentFile payments{store};  // beside the data file, under its lock
  DirectoryLock lock;
  SystemClock clock;
  CalendarDate today;
  BillTable bills;
};

// In the current directory. False after a message on standard error.
bool startLockedRun(LockedRun& run);

}  // namespace duemark
