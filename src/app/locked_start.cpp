#include "app/locked_start.h"

#include "app/failure.h"
#include "reports/ledger_reading.h"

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
  // Parsed as it is read: the file's bytes are never held whole.
  return readLedger(run.clock, run.store, run.today, run.bills);
}

}  // namespace duemark
