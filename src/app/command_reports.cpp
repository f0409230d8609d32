#include "app/command_reports.h"

#include <fcntl.h>
#include <langinfo.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/failure.h"
#include "app/system_today.h"
#include "calendar/cell_bills.h"
#include "ledger/data_file.h"
#include "ports/result.h"
#include "reports/calendar_export.h"
#include "reports/due_report.h"
#include "reports/payment_report.h"
#include "system/file_store.h"
#include "system/payment_file.h"
#include "system/system_clock.h"
#include "terminal/terminal_mapping.h"
#include "terminal/terminfo.h"

namespace duemark {

namespace {

// Kept apart from 1, which the due report returns when it lists a bill past due.
constexpr int kErrorStatus = 2;

// Today and the bills, as the full screen would start with them; false
// after a message on stderr.
bool readLedger(SystemClock& clock, CalendarDate& today, BillTable& bills) {
  const std::optional<CalendarDate> systemDate = systemToday(clock);
  if (!systemDate) return false;
  today = *systemDate;
  // One open file: a copy running beside this one replaces the file whole,
  // so the bytes read through it are one version of it.
  bills = BillTable{};
  const FileRead file =
      FileStore(".").readWith([&bills](ByteSource& bytes) { bills = loadBills(bytes); });
  if (!file.result.ok()) {
    fail(kErrorStatus, file.result.message());
    return false;
  }
  return true;
}

// The record of payments beside the data file; false after a message on
// stderr. Records that do not read as payments are passed over and counted
// there: the rest still serve. A report that only adds to what it shows
// from the record (the export's paid events) goes on without one that
// cannot be read (`needed` false): it says so and takes none.
bool readPaymentRecord(PaymentRecord& record, bool needed = true) {
  const FileRead file = PaymentFile(FileStore(".").lockDirectory()).read();
  if (!file.result.ok()) {
    if (!needed) {
      std::fprintf(stderr, "duemark: %s; no paid bills exported\n", file.result.message().c_str());
      return true;
    }
    fail(kErrorStatus, file.result.message());
    return false;
  }
  record = readPayments(file.bytes);
  if (record.damaged > 0) {
    std::fprintf(stderr, "duemark: %d %s of %s could not be read and %s left out\n", record.damaged,
                 record.damaged == 1 ? "record" : "records", kPaymentFileName,
                 record.damaged == 1 ? "was" : "were");
  }
  return true;
}

bool isUtf8Locale() {
  // A C program starts in the "C" locale, so the user's must be adopted before the codeset is
  // asked for. Only LC_CTYPE is set, which leaves the decimal point as it was.
  std::setlocale(LC_CTYPE, "");
  return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
}

// A large report reaches a pipe's reader sooner when the pipe holds more
// than its default 64 KiB: the writer then waits for the reader far less
// often. Nothing is lost if the pipe cannot grow.
void widenPipe() {
  // Only a pipe is asked to grow, to 1 MiB (1 << 20); a file or terminal is left alone.
  struct stat out {};
  if (fstat(STDOUT_FILENO, &out) == 0 && S_ISFIFO(out.st_mode))
    fcntl(STDOUT_FILENO, F_SETPIPE_SZ, 1 << 20);
}

}  // namespace

Result writeAll(std::string_view text) {
  // write may take only part of the text: if 60 of 100 bytes go out, the next turn starts at byte
  // 60. Empty text succeeds without a call.
  while (!text.empty()) {
    const ssize_t n = ::write(STDOUT_FILENO, text.data(), text.size());
    if (n < 0) {
      // A signal arrived before anything was written, so the same bytes are tried again.
      if (errno == EINTR) continue;
      return Result::failure(std::string("cannot write to standard output: ") +
                             std::strerror(errno));
    }
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return {};
}

namespace {

// The calendar's red and brown, on a terminal that is standard output, whose
// description has colours, and that has not been asked for plain text
// (https://no-color.org).
bool wantsColor() {
  // An empty NO_COLOR counts as not set. The terminal's description is asked for last, so a pipe
  // or file never gets that far.
  const char* noColor = std::getenv("NO_COLOR");
  return isatty(STDOUT_FILENO) == 1 && (noColor == nullptr || *noColor == '\0') &&
         describedColors(STDOUT_FILENO) >= 8;
}

// The PC colour number is mapped to the terminal's numbering first; a mapped 1 gives ESC[31m, red.
std::string foregroundOf(int pcColor) {
  return "\x1b[3" + std::to_string(terminalColorOf(pcColor)) + "m";
}

}  // namespace

// Without colours the three strings stay empty, so the same report code writes plain text.
ReportStyle reportStyle() {
  ReportStyle style;
  style.utf8 = isUtf8Locale();
  if (wantsColor()) {
    style.pastDue = foregroundOf(kColorPastDue);
    style.outstanding = foregroundOf(kColorOutstanding);
    style.reset = "\x1b[0m";
  }
  return style;
}

int runDueReport(int days) {
  SystemClock clock;
  CalendarDate today;
  BillTable bills;
  if (!readLedger(clock, today, bills)) return kErrorStatus;

  const ReportStyle style = reportStyle();
  widenPipe();
  const DueReport report = dueReport(bills, today, days, style.utf8, style.colors());
  if (const Result written = writeAll(report.text); !written.ok()) {
    return fail(kErrorStatus, written.message());
  }
  return report.pastDue ? 1 : 0;
}

int runPaidReport(int days) {
  SystemClock clock;
  const std::optional<CalendarDate> today = systemToday(clock);
  PaymentRecord record;
  if (!today || !readPaymentRecord(record)) return kErrorStatus;
  widenPipe();
  const Result written = writeAll(paidReport(record, *today, days, isUtf8Locale()));
  return written.ok() ? 0 : fail(kErrorStatus, written.message());
}

int runLedgerExport() {
  PaymentRecord record;
  if (!readPaymentRecord(record)) return kErrorStatus;
  widenPipe();
  const Result written = writeAll(ledgerJournal(record));
  return written.ok() ? 0 : fail(kErrorStatus, written.message());
}

int runCalendarExport(const char* version, int remindDays) {
  SystemClock clock;
  CalendarDate today;
  BillTable bills;
  PaymentRecord record;
  if (!readLedger(clock, today, bills) || !readPaymentRecord(record, false)) return kErrorStatus;
  std::vector<Payment> paid;
  for (const std::size_t i : recentPayments(record, today, kDefaultPaidDays))
    paid.push_back(std::move(record.payments[i]));

  widenPipe();
  Result written;
  const int leftOut = exportCalendar(
      bills, clock.utcStamp(), version,
      [&written](std::string_view piece) {
        written = writeAll(piece);
        return written.ok();
      },
      remindDays, paid);
  if (!written.ok()) return fail(kErrorStatus, written.message());
  if (leftOut > 0) {
    std::fprintf(stderr, "duemark: %d %s without a real due date %s left out\n", leftOut,
                 leftOut == 1 ? "bill" : "bills", leftOut == 1 ? "was" : "were");
  }
  return 0;
}

}  // namespace duemark
