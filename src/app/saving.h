#pragma once
// Writing the bills back, shared by menu 0 and a stop from outside, and the
// exit status a run ends with.

#include <string>

#include "app/session.h"

namespace duemark {

// Replaces the data file with the bills when something changed in this run
// (billsModified), as the store does it: whole, old or new, and not over a
// file another program changed since the start unless `overwriteChanged`.
// Once saved, billsModified is clear. Ok (with no note) when nothing
// changed; otherwise the store's result, every bill still in memory.
// Before that, the bills marked paid this run that no save recorded yet,
// and that the record does not hold already, are added to the record of
// payments, paid on `today`; when that fails, its result, and the data
// file is not touched. A save the store refuses (another program's change
// included) adds nothing to the record, or takes back what it added: one
// payment, one line. Every save of the bills goes through here.
SaveResult saveChanges(BillTable& bills, DataStore& store, PaymentStore& payments,
                       const CalendarDate& today, bool overwriteChanged);

struct RunEnd {
  int status = 0;
  std::string message;  // whole, for standard error, when not empty
};

// After the screens loop, with the terminal already put back: a stop by
// SIGHUP (the window closed) or SIGTERM saves the changes first, as menu 0
// does but never over another program's change, and ends with 128 + the
// signal, or with 1 when nothing could be saved. Any other signal ends with
// 128 + the signal, the break key with 130, both without saving; menu 0
// with 0.
RunEnd finishRun(Session& s, EndReason reason, int signal);

}  // namespace duemark
