#include "startup/locked_start.h"

#include <string>

#include "reports/data_reading.h"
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
  // Before the bills are read, so that a bill whose payment is taken back
  // is read as the outstanding bill it still is.
  const PaymentFile::Recovery recovered = run.payments.recoverInterruptedSave();
  if (!recovered.result.ok()) {
    say("the last save was interrupted, and its payments could not be taken back: " +
        recovered.result.message());
  } else if (recovered.tookBack) {
    say(std::string("the last save was interrupted; its payments were taken back from ") +
        kPaymentFileName);
  }
  // Parsed as it is read: the file's bytes are never held whole.
  const Result read = readBills(run.clock, run.store, run.today, run.bills);
  return read.ok() || refuse(read);
}

}  // namespace duemark
