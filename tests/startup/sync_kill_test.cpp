// kill -9 at many moments of a sync's payments, each followed by the run
// that finishes the job (its start takes back the lines of a save stopped
// before the data file was replaced, then the ticks still on the server are
// paid): every ticked bill then is in DUEMARK.PAID exactly once and gone
// from DUEMARK.DTA, whether the kill came before the record, between it and
// the data file, or after both.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "dates/date_texts.h"
#include "ledger/data_file.h"
#include "reports/data_reading.h"
#include "reports/task_export.h"
#include "startup/locked_start.h"
#include "startup/sync_payments.h"
#include "support/kill_rig.h"
#include "support/load_checks.h"

namespace duemark::test {
namespace {

// The ticks the server holds for the marked bills, as the publisher hands
// them over.
std::vector<TaskTick> serverTicks(const BillTable& table) {
  const std::vector<std::string> uids = taskUids(table, {});
  std::vector<TaskTick> ticks;
  for (int i = 0; i < kKillBills; i += kKillStride) {
    const Bill& bill = table.rows[static_cast<std::size_t>(i)];
    std::string due;
    appendCompactDate(due, bill.dueDate());
    ticks.push_back({uids[static_cast<std::size_t>(i)], due, taskTitle(bill.name, bill.amount),
                     CalendarDate{3, 9, 2005}});
  }
  return ticks;
}

// The child: a sync's payments in `directory`, as runSyncCommand makes
// them. Writes one byte to `ready` once started, just before the work.
[[noreturn]] void syncInChild(const std::string& directory, const std::vector<TaskTick>& ticks,
                              int ready) {
  if (::chdir(directory.c_str()) != 0) ::_exit(5);
  LockedRun run;
  if (!startLockedRun(run)) ::_exit(4);
  PaymentRecord record;
  if (!readPaymentRecord(run.payments, record).ok()) ::_exit(4);
  if (::write(ready, "r", 1) != 1) ::_exit(3);
  Result result;
  payTicks(run, ticks, record, result);
  ::_exit(result.ok() ? 0 : 1);
}

// Runs the child and kills it `delay` after it began (none: lets it end).
ChildRun syncAndKill(const KillFolder& folder, const std::vector<TaskTick>& ticks,
                     std::optional<KillClock::duration> delay) {
  return runChild([&](int ready) { syncInChild(folder.path(), ticks, ready); }, delay);
}

struct Files {
  std::map<std::string, int> recorded;  // times each UID is in the record
  int ticksStillDue = 0, othersDue = 0;
};

Files filesIn(const KillFolder& folder) {
  Files files;
  for (const Payment& payment : readPayments(readFile(folder / "DUEMARK.PAID")).payments)
    ++files.recorded[std::string(payment.uid)];
  const BillTable bills = test::loadBytes(readFile(folder / "DUEMARK.DTA"));
  for (const Bill& bill : bills.rows) {
    if (!(bill.amount > 0)) continue;
    (bill.name.view().starts_with("T") ? files.ticksStillDue : files.othersDue) += 1;
  }
  return files;
}

TEST(SyncKill, AKillAtAnyMomentOfASyncsPaymentsLosesAndDoublesNone) {
  const KillFolder folder;
  const BillTable table = killTable('T');
  const std::string old = test::savedBytes(table);
  const std::vector<TaskTick> ticks = serverTicks(table);
  const auto prepare = [&] {
    folder.clear();
    writeFile(folder / "DUEMARK.DTA", old);
  };
  const auto settled = [&](const char* what) {
    Files files = filesIn(folder);
    EXPECT_EQ(files.ticksStillDue, 0) << what;
    EXPECT_EQ(files.othersDue, kKillBills - kKillMarked) << what;
    EXPECT_EQ(files.recorded.size(), static_cast<std::size_t>(kKillMarked)) << what;
    for (const TaskTick& tick : ticks) EXPECT_EQ(files.recorded[tick.uid], 1) << what << tick.uid;
    EXPECT_FALSE(std::filesystem::exists(folder / "DUEMARK.PAID.UNDO")) << what;
  };

  prepare();
  const ChildRun whole = syncAndKill(folder, ticks, std::nullopt);
  ASSERT_EQ(whole.status, 0);
  settled("a whole run");

  int kill = 0, before = 0, between = 0, after = 0;
  for (const std::chrono::microseconds moment : killMoments(whole.ran)) {
    prepare();
    syncAndKill(folder, ticks, moment);
    const Files left = filesIn(folder);
    if (left.ticksStillDue == 0) {
      ++after;
    } else if (!left.recorded.empty()) {
      ++between;
    } else {
      ++before;
    }
    // The next run, the server's ticks still there, finishes the job.
    ASSERT_EQ(syncAndKill(folder, ticks, std::nullopt).status, 0) << "after kill " << kill;
    settled("after a kill and the next run");
    ++kill;
  }
  std::printf(
      "a sync's payments of %d ticks among %d bills took %.1f ms; after %d kills: %d times "
      "before the record, %d between it and the data file, %d after both; none lost or doubled\n",
      kKillMarked, kKillBills, std::chrono::duration<double, std::milli>(whole.ran).count(), kKills,
      before, between, after);
  EXPECT_GT(between, 0) << "no kill came between the record and the data file";
  EXPECT_GT(before + after, 0);
}

}  // namespace
}  // namespace duemark::test
