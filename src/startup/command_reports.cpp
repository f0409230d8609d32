/*
 * Runs the reports that print once and end. Each runner opens what it needs in the current
 * directory, hands a report a sink for its text and turns the outcome into an exit status. The
 * streaming runners share one pattern: the sink stores the Result of its last writeAll in a local
 * and returns it as a bool, so the report learns of a failure while the runner keeps the message.
 * The text report of payments and the ledger export stream the record; JSON output loads it first.
 */
#include "startup/command_reports.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calendar/cell_bills.h"
#include "ports/result.h"
#include "reports/calendar_export.h"
#include "reports/data_reading.h"
#include "reports/due_formats.h"
#include "reports/due_report.h"
#include "reports/paid_json.h"
#include "reports/payment_report.h"
#include "startup/kept_until_exit.h"
#include "system/failure.h"
#include "system/file_store.h"
#include "system/payment_file.h"
#include "system/standard_output.h"
#include "system/system_clock.h"
#include "terminal/report_terminal.h"

namespace duemark {

// The three sequences are set together or stay empty, so plain output carries no stray reset.
ReportStyle reportStyle() {
  ReportStyle style;
  style.utf8 = isUtf8Locale();
  if (standardOutputWantsColor()) {
    style.pastDue = foregroundSequence(kColorPastDue);
    style.outstanding = foregroundSequence(kColorOutstanding);
    style.reset = "\x1b[0m";
  }
  return style;
}

int runDueReport(int days, CommandLine::ReportFormat format, std::optional<float> balance) {
  SystemClock clock;
  CalendarDate today;
  BillTable bills;
  // The current directory is already the one the user asked for: runUnguarded changes to it before
  // it calls a runner.
  FileStore store(".");
  if (const Result read = readBills(clock, store, today, bills); !read.ok())
    return fail(kExitError, read.message());

  widenPipe();
  Result written;
  const TextSink write = [&written](std::string_view piece) {
    written = writeAll(piece);
    return written.ok();
  };
  bool listedPastDue = false;
  if (format != CommandLine::ReportFormat::Text) {
    // The events' UIDs, as the export gives them, pass over the record's.
    PaymentFile payments(store.lockDirectory());
    PaymentRecord record;
    // An unreadable record does not stop the report: the bills are still listed, with an empty
    // RecordedUids.
    const RecordedUids recorded =
        readPaymentRecord(payments, record).ok() ? recordedUids(record) : RecordedUids{};
    listedPastDue = format == CommandLine::ReportFormat::Json
                        ? dueJson(bills, today, days, balance, write, recorded)
                        : dueCsv(bills, today, days, balance, write, recorded);
  } else {
    const ReportStyle style = reportStyle();
    listedPastDue = dueReport(bills, today, days, style.utf8, style.colors(), write, balance);
  }
  keepUntilExit(std::move(bills));
  // A failed write wins over the past-due status: a cut-off list that holds a bill past due ends
  // with kExitError, not kExitRefused.
  if (!written.ok()) return fail(kExitError, written.message());
  return listedPastDue ? kExitRefused : 0;
}

namespace {

// The record of payments of this directory, its damaged lines said.
Result readRecord(PaymentRecord& record) {
  PaymentFile payments(FileStore(".").lockDirectory());
  Result read = readPaymentRecord(payments, record);
  if (const std::string note = damagedNote(record.damaged); read.ok() && !note.empty()) say(note);
  return read;
}

// Streams a report of the record's payments to standard output, read a
// block at a time: they are never held whole. `report` is told the most
// payments the record can hold. Its damaged lines are said after.
int writePaymentReport(
    const std::function<bool(const PaymentSource&, const TextSink&, std::size_t)>& report) {
  PaymentFile payments(FileStore(".").lockDirectory());
  Result written;
  int damaged = 0;
  // A lambda, so that the file's bytes and the empty view below take the same path and both fill
  // written and damaged.
  const auto run = [&](ByteSource& bytes) {
    widenPipe();
    PaymentReader reader(bytes);
    report([&reader](Payment& payment) { return reader.next(payment); },
           [&written](std::string_view piece) {
             written = writeAll(piece);
             return written.ok();
           },
           mostPaymentsIn(bytes.sizeWhenOpened()));
    damaged = reader.damaged();
  };
  const FileRead read = payments.readWith(run);
  if (read.missing) {  // nothing paid yet: the report of no payments
    ByteView none({});
    run(none);
  }
  // Part of the report may be out by now, since it is printed while the file is read. A read error
  // comes first and leaves the damaged note unsaid; a write error is checked last.
  if (!read.result.ok()) return fail(kExitError, read.result.message());
  if (const std::string note = damagedNote(damaged); !note.empty()) say(note);
  return written.ok() ? 0 : fail(kExitError, written.message());
}

}  // namespace

int runPaidReport(int days, CommandLine::ReportFormat format) {
  SystemClock clock;
  CalendarDate today;
  if (const Result dated = systemToday(clock, today); !dated.ok())
    return fail(kExitError, dated.message());
  if (format == CommandLine::ReportFormat::Json) {
    // paidJson takes the whole record, unlike the text report below, which pulls one payment at a
    // time.
    PaymentRecord record;
    if (const Result read = readRecord(record); !read.ok()) return fail(kExitError, read.message());
    widenPipe();
    const Result written = writeAll(paidJson(record, today, days));
    return written.ok() ? 0 : fail(kExitError, written.message());
  }
  const bool utf8 = isUtf8Locale();
  return writePaymentReport(
      [&](const PaymentSource& next, const TextSink& write, std::size_t room) {
        return paidReport(next, today, days, utf8, write, room);
      });
}

int runLedgerExport() {
  // The journal needs neither today's date nor the bound on payments, so the third argument is
  // dropped.
  return writePaymentReport([](const PaymentSource& next, const TextSink& write, std::size_t) {
    return ledgerJournal(next, write);
  });
}

int runCalendarExport(const char* version, int remindDays) {
  SystemClock clock;
  FileStore store(".");
  PaymentFile payments(store.lockDirectory());
  CalendarSources sources;
  if (const Result read = readCalendarSources(clock, store, payments, sources); !read.ok())
    return fail(kExitError, read.message());
  // Notes go to standard error, so they do not mix with a calendar redirected to a file.
  for (const std::string& note : sources.notes) say(note);

  widenPipe();
  Result written;
  const int leftOut = exportCalendar(
      sources.bills, clock.utcStamp(), version,
      [&written](std::string_view piece) {
        written = writeAll(piece);
        return written.ok();
      },
      remindDays, sources.paid, sources.recorded);
  keepUntilExit(std::move(sources.bills));
  if (!written.ok()) return fail(kExitError, written.message());
  // Bills left out do not change the status: 1 gives "1 bill without a real due date was left
  // out", 3 gives "3 bills" and "were", and both return 0.
  if (leftOut > 0) {
    say(std::to_string(leftOut) + (leftOut == 1 ? " bill" : " bills") +
        " without a real due date " + (leftOut == 1 ? "was" : "were") + " left out");
  }
  return 0;
}

}  // namespace duemark
