#include "app/saving.h"

#include <algorithm>
#include <csignal>
#include <cstring>
#include <vector>

#include "ledger/data_file.h"
#include "ledger/payment_record.h"

namespace duemark {

SaveResult saveChanges(BillTable& bills, DataStore& store, PaymentStore& payments,
                       const CalendarDate& today, bool overwriteChanged) {
  if (!bills.billsModified) return {};
  // A save the data file would refuse writes nothing, the record included.
  if (SaveResult checked = store.checkUnchanged(overwriteChanged); !checked.result.ok())
    return checked;
  // The payments reach the disk before the data file leaves their bills
  // out: a crash between the two records a bill that is still unpaid. The
  // record as it is gives the bills' UIDs (none takes one it holds) and the
  // lines it holds already. Where it cannot be read, it holds none here,
  // and the append says what is wrong with it. A save that pays nothing
  // does not read it: a long record would cost every save its read.
  std::vector<std::size_t> paid;
  std::string lines;
  if (std::any_of(bills.rows.begin(), bills.rows.end(), isUnrecordedPayment)) {
    FileRead record = payments.read();
    const PaymentRecord held =
        record.result.ok() ? readPayments(std::move(record.bytes)) : PaymentRecord{};
    lines = paymentLines(bills, today, held, paid);
  }
  if (!lines.empty()) {
    Result recorded = payments.append(kPaymentHeader, lines);
    if (!recorded.ok()) return {std::move(recorded), false, {}};
  }
  SaveResult saved = store.replaceWith(
      [&bills](const TextSink& sink) { return saveBills(bills, sink); }, overwriteChanged);
  if (!saved.result.ok() && !lines.empty()) {
    // The bills stay unpaid in the data file, so their payments leave the
    // record again. Should that fail, the record keeps them, marked so
    // that no later save writes them twice.
    if (payments.takeBack().ok()) return saved;
  }
  for (const std::size_t row : paid) bills.rows[row].paymentRecorded = true;
  if (saved.result.ok()) {
    bills.billsModified = false;
    payments.keep();
  }
  return saved;
}

RunEnd finishRun(Session& s, EndReason reason, int signal) {
  if (reason == EndReason::Break) return {130, {}};
  if (reason != EndReason::Signal) return {0, {}};
  if (signal != SIGHUP && signal != SIGTERM) return {128 + signal, {}};

  // Nobody is left to answer "0 again": another program's change wins.
  const SaveResult saved = saveChanges(s.bills, s.store, s.payments, s.today, false);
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
