// kill -9 at many moments of a sync's payments, each followed by the run
// that finishes the job (its start takes back the lines of a save stopped
// before the data file was replaced, then the ticks still on the server are
// paid): every ticked bill then is in DUEMARK.PAID exactly once and gone
// from DUEMARK.DTA, whether the kill came before the record, between it and
// the data file, or after both.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include "dates/date_texts.h"
#include "ledger/data_file.h"
#include "reports/data_reading.h"
#include "reports/task_export.h"
#include "startup/locked_start.h"
#include "startup/sync_payments.h"
#include "support/load_checks.h"

namespace duemark::test {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kBills = 20000;
constexpr int kTicked = 200;  // every 100th bill, each of a name of its own

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void writeFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

bool isTicked(int row) { return row % (kBills / kTicked) == 0; }

BillTable oldTable() {
  BillTable table;
  table.rows.clear();
  for (int i = 0; i < kBills; ++i) {
    const std::string name = isTicked(i) ? "T" + std::to_string(i) : "RNT";
    appendBill(table, name, 10 + i % 500, CalendarDate{1 + i % 12, 1 + i % 28, 1996 + i % 10});
  }
  return table;
}

// The ticks the server holds for the ticked bills, as the publisher hands
// them over.
std::vector<TaskTick> serverTicks(const BillTable& table) {
  const std::vector<std::string> uids = taskUids(table, {});
  std::vector<TaskTick> ticks;
  for (int i = 0; i < kBills; i += kBills / kTicked) {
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
  if (ready >= 0 && ::write(ready, "r", 1) != 1) ::_exit(3);
  Result result;
  payTicks(run, ticks, record, result);
  ::_exit(result.ok() ? 0 : 1);
}

// Runs the child and kills it `delay` after it began (none: lets it end);
// its exit status, or -1 when killed, and how long it ran.
int runChild(const std::string& directory, const std::vector<TaskTick>& ticks,
             std::optional<Clock::duration> delay, Clock::duration& ran) {
  int pipeFds[2];
  EXPECT_EQ(::pipe(pipeFds), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipeFds[0]);
    syncInChild(directory, ticks, pipeFds[1]);
  }
  ::close(pipeFds[1]);
  char byte = 0;
  EXPECT_EQ(::read(pipeFds[0], &byte, 1), 1);
  ::close(pipeFds[0]);
  const auto start = Clock::now();
  if (delay) {
    std::this_thread::sleep_for(*delay);
    ::kill(child, SIGKILL);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ran = Clock::now() - start;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Files {
  std::map<std::string, int> recorded;  // times each UID is in the record
  int ticksStillDue = 0, othersDue = 0;
};

Files filesIn(const std::string& directory) {
  Files files;
  for (const Payment& payment :
       readPayments(readFile(fs::path(directory) / "DUEMARK.PAID")).payments)
    ++files.recorded[std::string(payment.uid)];
  const BillTable bills = test::loadBytes(readFile(fs::path(directory) / "DUEMARK.DTA"));
  for (const Bill& bill : bills.rows) {
    if (!(bill.amount > 0)) continue;
    (bill.name.view().starts_with("T") ? files.ticksStillDue : files.othersDue) += 1;
  }
  return files;
}

TEST(SyncKill, AKillAtAnyMomentOfASyncsPaymentsLosesAndDoublesNone) {
  char pattern[] = "/tmp/duemark-sync-kill-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const std::string directory = pattern;
  const BillTable table = oldTable();
  const std::string old = test::savedBytes(table);
  const std::vector<TaskTick> ticks = serverTicks(table);
  const auto prepare = [&] {
    for (const auto& entry : fs::directory_iterator(directory)) fs::remove(entry.path());
    writeFile(fs::path(directory) / "DUEMARK.DTA", old);
  };
  const auto settled = [&](const char* what) {
    Files files = filesIn(directory);
    EXPECT_EQ(files.ticksStillDue, 0) << what;
    EXPECT_EQ(files.othersDue, kBills - kTicked) << what;
    EXPECT_EQ(files.recorded.size(), static_cast<std::size_t>(kTicked)) << what;
    for (const TaskTick& tick : ticks) EXPECT_EQ(files.recorded[tick.uid], 1) << what << tick.uid;
    EXPECT_FALSE(fs::exists(fs::path(directory) / "DUEMARK.PAID.UNDO")) << what;
  };

  Clock::duration ran{}, longest{};
  prepare();
  ASSERT_EQ(runChild(directory, ticks, std::nullopt, ran), 0);
  longest = ran;
  settled("a whole run");

  std::mt19937 random(20050309);
  std::uniform_int_distribution<long> moment(
      0, std::chrono::duration_cast<std::chrono::microseconds>(longest).count() * 5 / 4);
  constexpr int kKills = 120;
  int before = 0, between = 0, after = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    prepare();
    runChild(directory, ticks, std::chrono::microseconds(moment(random)), ran);
    const Files left = filesIn(directory);
    if (left.ticksStillDue == 0) {
      ++after;
    } else if (!left.recorded.empty()) {
      ++between;
    } else {
      ++before;
    }
    // The next run, the server's ticks still there, finishes the job.
    ASSERT_EQ(runChild(directory, ticks, std::nullopt, ran), 0) << "after kill " << kill;
    settled("after a kill and the next run");
  }
  fs::remove_all(directory);
  std::printf(
      "a sync's payments of %d ticks among %d bills took %.1f ms; after %d kills: %d times "
      "before the record, %d between it and the data file, %d after both; none lost or doubled\n",
      kTicked, kBills, std::chrono::duration<double, std::milli>(longest).count(), kKills, before,
      between, after);
  EXPECT_GT(between, 0) << "no kill came between the record and the data file";
  EXPECT_GT(before + after, 0);
}

}  // namespace
}  // namespace duemark::test
