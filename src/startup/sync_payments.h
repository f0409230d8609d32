#pragma once
// The payments of a sync, made here under the directory's lock: the ticks
// taken and saved as menu 0 saves, so that the record's undo marker covers
// the window between the record and the data file. A sync stopped in it has
// its lines taken back at the next start; its ticks are still on the
// server, so the next sync pays those bills, once.

#include <vector>

#include "ledger/payment_record.h"
#include "ports/result.h"
#include "reports/task_ticks.h"
#include "startup/locked_start.h"

namespace duemark {

// Pays the bills whose tasks are ticked and still say what the bill says
// (see takeTicks) and saves; `result` a failure when the save failed (the
// ticks stay on the server, so the next sync pays them).
TicksTaken payTicks(LockedRun& run, const std::vector<TaskTick>& ticks, const PaymentRecord& record,
                    Result& result);

}  // namespace duemark
