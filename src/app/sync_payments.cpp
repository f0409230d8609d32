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
// read (a digest of the bills it saves as), then each row paid and the day
// it was paid. A journal whose end line is missing was cut short before
// anything was recorded.
std::string journalOf(const std::string& tableDigest, const BillTable& bills) {
  std::string text(kJournalHead);
  text += tableDigest + "\n";
  for (std::size_t row = 0; row < bills.rows.size(); ++row) {
    const Bill& bill = bills.rows[row];
    // Recorded or not: a row whose line the record holds still leaves the file.
    if (!bill.paidThisRun) continue;
    text += std::to_string(row) + " ";
    if (bill.paidDay != kNoDaySlot) appendIsoDate(text, dateOfSlot(bill.paidDay));
    text += "\n";
  }
  text += kJournalEnd;
  return text;
}

// The rows of a journal made for the bills that digest as `tableDigest`
// and their paid days; none for a journal of another file (the data file
// was replaced since: its sync was finished) or one cut short.
std::optional<std::vector<std::pair<std::size_t, DaySlot>>> journalRows(
    std::string_view text, const std::string& tableDigest) {
  if (!text.starts_with(kJournalHead) || !text.ends_with(kJournalEnd)) return std::nullopt;
  text.remove_prefix(kJournalHead.size());
  text.remove_suffix(kJournalEnd.size());
  if (!text.starts_with(tableDigest + "\n")) return std::nullopt;
  text.remove_prefix(tableDigest.size() + 1);
  std::vector<std::pair<std::size_t, DaySlot>> rows;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) return std::nullopt;
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end + 1);
    const std::size_t space = line.find(' ');
    if (space == std::string_view::npos || space == 0) return std::nullopt;
    std::size_t row = 0;
    for (const char ch : line.substr(0, space)) {
      if (ch < '0' || ch > '9' || row > (std::size_t{1} << 40)) return std::nullopt;
      row = row * 10 + static_cast<std::size_t>(ch - '0');
    }
    DaySlot paid = kNoDaySlot;
    if (space + 1 < line.size()) {
      const std::optional<CalendarDate> day = parseIsoDate(line.substr(space + 1));
      if (!day || day->year < kFirstYear || day->year > kLastYear) return std::nullopt;
      paid = daySlotOf(*day);
    }
    rows.emplace_back(row, paid);
  }
  return rows;
}

// The save of the paid bills, between the journal written and removed.
// Ok, or the message to say.
// saveChanges leaves out a line the record holds already, so a save
// finished from a journal after the record was written adds nothing twice.
Result savePayments(LockedRun& run, JournalFile& journal, const std::string& tableDigest) {
  if (const Result written = journal.write(journalOf(tableDigest, run.bills)); !written.ok())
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

int finishStoppedSync(LockedRun& run, JournalFile& journal, Result& result) {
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
  int paid = 0;
  for (const auto& [row, day] : *rows) {
    if (row >= run.bills.rows.size() || !(run.bills.rows[row].amount > 0)) continue;
    markPaid(run.bills.rows[row]);
    run.bills.rows[row].paidDay = day;
    run.bills.billsModified = true;
    ++paid;
  }
  result = paid > 0 ? savePayments(run, journal, tableDigest) : journal.remove();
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
  TicksTaken taken = takeTicks(run.bills, taskUids(run.bills), ticks, record, run.today);
  if (taken.paid > 0) result = savePayments(run, journal, tableDigest);
  return taken;
}

}  // namespace duemark
