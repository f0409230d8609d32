#include "app/locked_start.h"

#include "reports/ledger_reading.h"
#include "system/failure.h"

namespace duemark {

bool startLockedRun(LockedRun& run) {
  // A status is the caller's to choose; only the message is said here.
  const auto refuse = [](const Result& why) {
    say(why.message());
    return false;
  };
  if (const Result locked = run.lock.take(run.store.lockDirectory()); !locked.ok())
    return refuse(locked);
  if (const Result locked = run.store.lockFile(); !locked.ok()) return refuse(locked);
  run.store.removeStaleTemporaries();
  // Parsed as it is read: the file's bytes are never held whole.
  const Result read = readLedger(run.clock, run.store, run.today, run.bills);
  return read.ok() || refuse(read);
}

}  // namespace duemark
