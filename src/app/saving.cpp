#include "app/saving.h"

#include <csignal>
#include <cstring>

#include "ledger/data_file.h"

namespace duemark {

SaveResult saveChanges(BillTable& bills, DataStore& store, bool overwriteChanged) {
  if (!bills.billsModified) return {};
  SaveResult saved = store.replace(saveBills(bills), overwriteChanged);
  if (saved.result.ok()) bills.billsModified = false;
  return saved;
}

RunEnd finishRun(Session& s, EndReason reason, int signal) {
  if (reason == EndReason::Break) return {130, {}};
  if (reason != EndReason::Signal) return {0, {}};
  if (signal != SIGHUP && signal != SIGTERM) return {128 + signal, {}};

  // Nobody is left to answer "0 again": another program's change wins.
  const SaveResult saved = saveChanges(s.bills, s.store, false);
  const std::string stopped = std::string("stopped by SIG") + sigabbrev_np(signal);
  if (saved.result.ok()) {
    // A caveat (the directory not flushed) is still worth saying.
    return {128 + signal, saved.note.empty() ? "" : stopped + "; " + saved.note};
  }
  const std::string notSaved = stopped + "; the changes of this run are not saved: ";
  if (saved.changed) {
    return {1, notSaved + kDataFileName + " was changed by another program"};
  }
  return {1, notSaved + saved.result.message()};
}

}  // namespace duemark
