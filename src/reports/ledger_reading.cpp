/*
 * Loads what the reports and the calendar export start from, and reports trouble on standard
 * error. readCalendarSources runs the steps in order: the system date, the bills, then the record
 * of payments, from which it keeps the recent ones. A bad date or an unreadable data file stops
 * it, while an unreadable payment record just leaves the paid list empty.
 */
#include "reports/ledger_reading.h"

#include <cstdio>
#include <string>

#include "dates/date_parser.h"
#include "ledger/data_file.h"
#include "reports/payment_report.h"

namespace duemark {

std::optional<CalendarDate> systemToday(Clock& clock) {
  const std::string systemDate = clock.systemDate();
  const ParsedDate parsed = parseDate(systemDate, false);
  if (parsed.ok) return parsed.date;
  std::fprintf(stderr,
               "duemark: the system date %s is outside the years 1980 to 2079 that the calendar "
               "can show\n",
               systemDate.c_str());
  return std::nullopt;
}

bool readLedger(Clock& clock, DataStore& store, CalendarDate& today, BillTable& bills) {
  const std::optional<CalendarDate> systemDate = systemToday(clock);
  if (!systemDate) return false;
  today = *systemDate;
  // One open file: a copy running beside this one replaces the file whole,
  // so the bytes read through it are one version of it.
  bills = BillTable{};
  const FileRead file = store.readWith([&bills](ByteSource& bytes) { bills = loadBills(bytes); });
  if (!file.result.ok()) {
    std::fprintf(stderr, "duemark: %s\n", file.result.message().c_str());
    return false;
  }
  return true;
}

bool readPaymentRecord(PaymentStore& store, PaymentRecord& record, bool needed) {
  const FileRead file = store.read();
  if (!file.result.ok()) {
    std::fprintf(stderr, needed ? "duemark: %s\n" : "duemark: %s; no paid bills exported\n",
                 file.result.message().c_str());
    return !needed;
  }
  record = readPayments(file.bytes);
  // Damaged records bring a message but not a failure; the ones that could be read are still
  // returned.
  if (record.damaged > 0) {
    std::fprintf(stderr, "duemark: %d %s of %s could not be read and %s left out\n", record.damaged,
                 record.damaged == 1 ? "record" : "records", kPaymentFileName,
                 record.damaged == 1 ? "was" : "were");
  }
  return true;
}

bool readCalendarSources(Clock& clock, DataStore& store, PaymentStore& payments,
                         CalendarSources& sources) {
  // The ledger must be read first, as it sets the `today` that recentPayments counts from. On
  // failure `paid` keeps its old content, though `today` and `bills` may already have changed.
  PaymentRecord record;
  if (!readLedger(clock, store, sources.today, sources.bills) ||
      !readPaymentRecord(payments, record, false))
    return false;
  sources.paid.clear();
  // The record is local and ends with this function, so its payments can be moved out instead of
  // copied.
  for (const std::size_t i : recentPayments(record, sources.today, kDefaultPaidDays))
    sources.paid.push_back(std::move(record.payments[i]));
  return true;
}

}  // namespace duemark
