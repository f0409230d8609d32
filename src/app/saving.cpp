#include "app/saving.h"

#include <csignal>
#include <cstring>
#include <vector>

#include "ledger/data_file.h"
#include "ledger/payment_record.h"

namespace duemark {

SaveResult saveChanges(BillTable& bills, DataStore& store, PaymentStore& payments,
                       const CalendarDate& today, bool overwriteChanged) {
  if (!bills.billsModified) return {};
  // The payments reach the disk before the data file leaves their bills
  // out: a crash between the two records a bill that is still unpaid.
  std::vector<std::size_t> paid;
  const std::string lines = paymentLines(bills, today, paid);
  if (!lines.empty()) {
    const SaveResult recorded = payments.append(kPaymentHeader, lines);
    if (recorded.status != SaveResult::Status::Saved) return recorded;
    for (const std::size_t row : paid) bills.rows[row].paymentRecorded = true;
  }
  SaveResult saved = store.replace(saveBills(bills), overwriteChanged);
  if (saved.status == SaveResult::Status::Saved) bills.billsModified = false;
  return saved;
}

RunEnd finishRun(Session& s, EndReason reason, int signal) {
  if (reason == EndReason::Break) return {130, {}};
  if (reason != EndReason::Signal) return {0, {}};
  if (signal != SIGHUP && signal != SIGTERM) return {128 + signal, {}};

  // Nobody is left to answer "0 again": another program's change wins.
  const SaveResult saved = saveChanges(s.bills, s.store, s.payments, s.today, false);
  const std::string stopped = std::string("stopped by SIG") + sigabbrev_np(signal);
  switch (saved.status) {
    case SaveResult::Status::Saved:
      // A caveat (the directory not flushed) is still worth saying.
      return {128 + signal, saved.message.empty() ? "" : stopped + "; " + saved.message};
    case SaveResult::Status::Changed:
      return {1, stopped + "; the changes of this run are not saved: " + kDataFileName +
                     " was changed by another program"};
    case SaveResult::Status::Failed:
      break;
  }
  return {1, stopped + "; the changes of this run are not saved: " + saved.message};
}

}  // namespace duemark
