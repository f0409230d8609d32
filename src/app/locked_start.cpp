#include "app/locked_start.h"

#include "app/failure.h"
#include "app/system_today.h"
#include "ledger/data_file.h"

namespace duemark {

bool startLockedRun(LockedRun& run) {
  // A status is the caller's to choose; only the message is said here.
  const auto refuse = [](const Result& why) {
    fail(0, why.message());
    return false;
  };
  if (const Result locked = run.lock.take(run.store.lockDirectory()); !locked.ok())
    return refuse(locked);
  if (const Result locked = run.store.lockFile(); !locked.ok()) return refuse(locked);
  run.store.removeStaleTemporaries();

  const std::optional<CalendarDate> systemDate = systemToday(run.clock);
  if (!systemDate) return false;  // said already
  run.today = *systemDate;

  // Parsed as it is read: the file's bytes are never held whole.
  BillTable& bills = run.bills;
  const FileRead file =
      run.store.readWith([&bills](ByteSource& bytes) { bills = loadBills(bytes); });
  if (!file.result.ok()) return refuse(file.result);
  return true;
}

}  // namespace duemark
