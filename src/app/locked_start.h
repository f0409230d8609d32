#pragma once
// The start of every run that may save the data file, the full screen's and
// --add's alike: the directory's lock, then the file's, the temporary files
// of an interrupted save removed, today, and the bills read.

#include <optional>

#include "dates/calendar_date.h"
#include "ledger/bill_table.h"
#include "ports/clock.h"
#include "system/file_store.h"

namespace duemark {

// In the current directory. False after a message on standard error; the
// lock in `lock` is held for as long as the caller keeps it.
bool startLockedRun(FileStore& store, std::optional<DirectoryLock>& lock, Clock& clock,
                    CalendarDate& today, BillTable& bills);

}  // namespace duemark
