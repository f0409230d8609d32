#include "app/sync_payments.h"

#include <optional>
#include <string_view>
#include <utility>

#include "app/saving.h"
#include "console/digest_text.h"
#include "dates/date_texts.h"
#include "dates/day_slots.h"
#include "ledger/data_file.h"
#include "reports/task_export.h"
#include "system/failure.h"

namespace duemark {

namespace {

constexpr std::string_view kJournalHead = "duemark sync\n", kJournalEnd = "end\n";

// The journal of the payments about to be saved: the data file as it was
// read (a digest of the bills it saves as), then each row paid, the day it
// was paid and the UID its payment line is written with (`uids`, by row).
// A journal whose end line is missing was cut short before anything was
// recorded.
std::string journalOf(const std::string& tableDigest, const BillTable& bills,
                      const std::vector<std::string>& uids) {
  std::string text(kJournalHead);
  text += tableDigest + "\n";
  for (std::size_t row = 0; row < bills.rows.size(); ++row) {
    const Bill& bill = bills.rows[row];
    // Recorded or not: a row whose line the record holds still leaves the file.
    if (!bill.paidThisRun) continue;
    text += std::to_string(row) + " ";
    if (bill.paidDay() != kNoDaySlot) appendIsoDate(text, dateOfSlot(bill.paidDay()));
    text += " " + uids[row] + "\n";
  }
  text += kJournalEnd;
  return text;
}

struct JournalRow {
  std::size_t row = 0;
  DaySlot paidDay = kNoDaySlot;
  std::string_view uid;  // "" from a journal written without them
};

// The rows of a journal made for the bills that digest as `tableDigest`;
// none for a journal of another file (the data file was replaced since: its
// sync was finished) or one cut short.
std::optional<std::vector<JournalRow>> journalRows(std::string_view text,
                                                   const std::string& tableDigest) {
  if (!text.starts_with(kJournalHead) || !text.ends_with(kJournalEnd)) return std::nullopt;
  text.remove_prefix(kJournalHead.size());
  text.remove_suffix(kJournalEnd.size());
  if (!text.starts_with(tableDigest + "\n")) return std::nullopt;
  text.remove_prefix(tableDigest.size() + 1);
  std::vector<JournalRow> rows;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) return std::nullopt;
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end + 1);
    const std::size_t space = line.find(' ');
    if (space == std::string_view::npos || space == 0) return std::nullopt;
    JournalRow& read = rows.emplace_back();
    for (const char ch : line.substr(0, space)) {
      if (ch < '0' || ch > '9' || read.row > (std::size_t{1} << 40)) return std::nullopt;
      read.row = read.row * 10 + static_cast<std::size_t>(ch - '0');
    }
    line.remove_prefix(space + 1);
    const std::size_t uidAt = line.find(' ');
    if (uidAt != std::string_view::npos) read.uid = line.substr(uidAt + 1);
    const std::string_view day = line.substr(0, uidAt);
    if (!day.empty()) {
      const std::optional<CalendarDate> date = parseIsoDate(day);
      if (!date || date->year < kFirstYear || date->year > kLastYear) return std::nullopt;
      read.paidDay = daySlotOf(*date);
    }
  }
  return rows;
}

// The save of the paid bills, between the journal written and removed.
// Ok, or the message to say.
Result savePayments(LockedRun& run, JournalFile& journal, const std::string& tableDigest,
                    const std::vector<std::string>& uids) {
  if (const Result written = journal.write(journalOf(tableDigest, run.bills, uids)); !written.ok())
    return written;
  const SaveResult saved = saveChanges(run.bills, run.store, run.payments, run.today, false);
  if (saved.changed)
    return Result::failure(std::string(kDataFileName) + " was changed by another program");
  if (!saved.result.ok()) return saved.result;
  if (!saved.note.empty()) say(saved.note);
  // Left behind, it is of a data file that is no more, and passed over.
  if (const Result removed = journal.remove(); !removed.ok()) say(removed.message());
  return {};
}

}  // namespace

int finishStoppedSync(LockedRun& run, JournalFile& journal, const PaymentRecord& record,
                      Result& result) {
  const FileRead file = journal.read();
  if (file.missing) return 0;
  if (!file.result.ok()) {
    result = file.result;
    return 0;
  }
  const std::string tableDigest = digestText(saveBills(run.bills));
  const auto rows = journalRows(file.bytes, tableDigest);
  if (!rows) {
    result = journal.remove();
    return 0;
  }
  // A line of a UID the record holds was written by the save stopped: no
  // outstanding bill takes a recorded UID, so it can be no other payment.
  const RecordedUids recorded = recordedUids(record);
  std::vector<std::string> uids(run.bills.rows.size());
  int paid = 0;
  for (const JournalRow& read : *rows) {
    if (read.row >= run.bills.rows.size() || !(run.bills.rows[read.row].amount > 0)) continue;
    Bill& bill = run.bills.rows[read.row];
    markPaid(bill);
    bill.setPaidDay(read.paidDay);
    bill.paymentRecorded = !read.uid.empty() && recorded.contains(read.uid);
    uids[read.row] = read.uid;
    run.bills.billsModified = true;
    ++paid;
  }
  result = paid > 0 ? savePayments(run, journal, tableDigest, uids) : journal.remove();
  if (result.ok() && paid > 0)
    say("the payments of a sync that was stopped are saved (" + std::to_string(paid) +
        (paid == 1 ? " bill)" : " bills)"));
  return paid;
}

TicksTaken payTicks(LockedRun& run, JournalFile& journal, const std::vector<TaskTick>& ticks,
                    const PaymentRecord& record, Result& result) {
  // Of the bills as read, before any is marked paid; a run without ticks
  // needs none.
  const std::string tableDigest = ticks.empty() ? "" : digestText(saveBills(run.bills));
  // A paid bill's line has its task's UID (see paymentLines).
  const std::vector<std::string> uids = taskUids(run.bills, recordedUids(record));
  TicksTaken taken = takeTicks(run.bills, uids, ticks, record, run.today);
  if (taken.paid > 0) result = savePayments(run, journal, tableDigest, uids);
  return taken;
}

}  // namespace duemark
