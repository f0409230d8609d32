#pragma once
// The payments of a sync, made here under the directory's lock: the ticks
// taken and saved as menu 0 saves, with a journal (DUEMARK.SYNC) written and
// flushed before the record of payments is added to and removed once the
// data file is replaced. A sync stopped between the two files is finished
// by the next from its journal: the data file it names is still the one on
// disk, so its rows are the bills it paid.

#include <vector>

#include "app/locked_start.h"
#include "ledger/payment_record.h"
#include "ports/result.h"
#include "reports/task_ticks.h"
#include "system/journal_file.h"

namespace duemark {

// Finishes the sync a journal tells of, if any: its bills paid and saved
// (a line the record already holds is not written again), the journal
// removed. The number of bills so paid; `result` a failure when the
// journal cannot be read or the save failed.
int finishStoppedSync(LockedRun& run, JournalFile& journal, Result& result);

// Pays the bills whose tasks are ticked and still say what the bill says
// (see takeTicks) and saves; `result` a failure when the save failed (the
// ticks stay on the server, so the next sync pays them).
TicksTaken payTicks(LockedRun& run, JournalFile& journal, const std::vector<TaskTick>& ticks,
                    const PaymentRecord& record, Result& result);

}  // namespace duemark
