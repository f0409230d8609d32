#include "startup/sync_payments.h"

#include <string>

#include "app/saving.h"
#include "ledger/data_file.h"
#include "reports/task_export.h"
#include "system/failure.h"

namespace duemark {

namespace {

// The save of the paid bills. Ok, or the message to say.
Result savePayments(LockedRun& run) {
  const SaveResult saved = saveChanges(run.bills, run.store, run.payments, run.today, false);
  if (saved.changed)
    return Result::failure(std::string(kDataFileName) + " was changed by another program");
  if (!saved.result.ok()) return saved.result;
  if (!saved.note.empty()) say(saved.note);
  return {};
}

}  // namespace

TicksTaken payTicks(LockedRun& run, const std::vector<TaskTick>& ticks, const PaymentRecord& record,
                    Result& result) {
  // A paid bill's line has its task's UID (see paymentLines).
  const std::vector<std::string> uids = taskUids(run.bills, recordedUids(record));
  TicksTaken taken = takeTicks(run.bills, uids, ticks, record, run.today);
  if (taken.paid > 0) result = savePayments(run);
  return taken;
}

}  // namespace duemark
