/*
 * Gathers what the reports and exports start from: today's date, the bills and the record of
 * payments. The date and the bills are required, and a failure of either is returned at once. The
 * payments are optional, so their trouble becomes a note and the result stays a success.
 */
#include "reports/data_reading.h"

#include <string>
#include <utility>

#include "dates/date_parser.h"
#include "ledger/data_file.h"
#include "reports/payment_report.h"

namespace duemark {

Result systemToday(Clock& clock, CalendarDate& today) {
  const std::string systemDate = clock.systemDate();
  const ParsedDate parsed = parseDate(systemDate, false);
  if (!parsed.ok)
    return Result::failure("the system date " + systemDate +
                           " is outside the years 1980 to 2079 that the calendar can show");
  today = parsed.date;
  return {};
}

// The date comes first: if it fails, `bills` keeps its old content, while a store that can't be
// read leaves no bills of an earlier call behind.
Result readBills(Clock& clock, DataStore& store, CalendarDate& today, BillTable& bills) {
  if (Result dated = systemToday(clock, today); !dated.ok()) return dated;
  // One open file: a copy running beside this one replaces the file whole,
  // so the bytes read through it are one version of it.
  bills = BillTable{};
  return store.readWith([&bills](ByteSource& bytes) { bills = loadBills(bytes); }).result;
}

// On failure `record` is left as it was, so a caller must check the result before using it.
Result readPaymentRecord(PaymentStore& store, PaymentRecord& record) {
  FileRead file = store.read();
  if (file.result.ok()) record = readPayments(std::move(file.bytes));
  return std::move(file.result);
}

std::string damagedNote(int damaged) {
  if (damaged == 0) return {};
  const bool one = damaged == 1;
  return std::to_string(damaged) + (one ? " record" : " records") + " of " + kPaymentFileName +
         " could not be read and " + (one ? "was" : "were") + " left out";
}

Result readCalendarSources(Clock& clock, DataStore& store, PaymentStore& payments,
                           CalendarSources& sources) {
  if (Result read = readBills(clock, store, sources.today, sources.bills); !read.ok()) return read;
  // Emptied before the record is read again, since `paid` and `recorded` view its contents and
  // would otherwise refer to text that is gone.
  sources.paid.clear();
  sources.recorded.clear();
  sources.notes.clear();
  PaymentRecord& record = sources.record;
  if (const Result read = readPaymentRecord(payments, record); !read.ok()) {
    sources.notes.push_back(read.message() + "; no paid bills exported");
    return {};
  }
  if (std::string note = damagedNote(record.damaged); !note.empty()) sources.notes.push_back(note);
  for (const std::size_t i : recentPayments(record, sources.today, kDefaultPaidDays))
    sources.paid.push_back(record.payments[i]);
  sources.recorded = recordedUids(record);
  return {};
}

}  // namespace duemark
