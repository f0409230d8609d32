// kill -9 at many moments of a save that records payments: afterwards every
// bill marked paid is in DUEMARK.PAID or still unpaid in DUEMARK.DTA, never
// in neither.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <set>
#include <string>

#include "app/saving.h"
#include "ledger/data_file.h"
#include "ledger/payment_record.h"
#include "support/kill_rig.h"
#include "support/load_checks.h"
#include "system/file_store.h"
#include "system/payment_file.h"

namespace duemark::test {
namespace {

const CalendarDate kToday{3, 9, 2005};

// The child: a run that marked the P bills paid, saving. It writes one
// byte to `ready` once the bills are loaded and marked, just before the save.
[[noreturn]] void saveInChild(const std::string& directory, int ready) {
  FileStore store(directory);
  DirectoryLock lock;
  if (!lock.take(store.lockDirectory()).ok() || !store.lockFile().ok()) ::_exit(4);
  BillTable bills;
  store.readWith([&bills](ByteSource& bytes) { bills = loadBills(bytes); });
  for (std::size_t row = 0; row < bills.rows.size(); ++row)
    if (bills.rows[row].name.view().starts_with("P")) markPaid(bills, row);
  PaymentFile payments(store);
  if (::write(ready, "r", 1) != 1) ::_exit(3);
  const SaveResult saved = saveChanges(bills, store, payments, kToday, false);
  ::_exit(saved.result.ok() ? 0 : 1);
}

struct Outcome {
  int lost = 0, recorded = 0, leftOut = 0, exited = 0;
};

// Starts a save and kills it `delay` after it began (none: lets it end).
// Returns how long the save ran and what it left.
Outcome saveAndKill(const KillFolder& folder, std::optional<KillClock::duration> delay,
                    KillClock::duration& ran) {
  const ChildRun run = runChild([&folder](int ready) { saveInChild(folder.path(), ready); }, delay);
  ran = run.ran;
  Outcome outcome;
  outcome.exited = run.status == 0;
  const PaymentRecord record = readPayments(readFile(folder / "DUEMARK.PAID"));
  std::set<std::string> recorded;
  for (const Payment& payment : record.payments) recorded.emplace(payment.name);
  const BillTable bills = test::loadBytes(readFile(folder / "DUEMARK.DTA"));
  std::set<std::string> unpaid;
  for (const Bill& bill : bills.rows)
    if (bill.amount > 0) unpaid.insert(std::string(bill.name));
  for (int i = 0; i < kKillBills; i += kKillStride) {
    const std::string name = markedName('P', i);
    const bool inRecord = recorded.count(name) > 0, inFile = unpaid.count(name) > 0;
    outcome.lost += !inRecord && !inFile;
    outcome.recorded += inRecord;
    outcome.leftOut += !inFile;
  }
  return outcome;
}

TEST(PaymentKill, AKillAtAnyMomentOfASaveLosesNoPayment) {
  const KillFolder folder;
  const std::string old = test::savedBytes(killTable('P'));
  const std::string earlier = std::string(kPaymentHeader) + "2005-03-01,2005-03-01,OLD,1,\r\n";
  auto prepare = [&](int round) {
    folder.clear();
    writeFile(folder / "DUEMARK.DTA", old);
    // Every other round adds to a record that holds an earlier payment.
    if (round % 2 == 1) writeFile(folder / "DUEMARK.PAID", earlier);
  };

  KillClock::duration ran{}, longest{};
  for (int round = 0; round < 2; ++round) {
    prepare(round);
    const Outcome whole = saveAndKill(folder, std::nullopt, ran);
    ASSERT_TRUE(whole.exited);
    ASSERT_EQ(whole.recorded, kKillMarked);
    ASSERT_EQ(whole.leftOut, kKillMarked);
    longest = std::max(longest, ran);
  }
  int kill = 0, lost = 0, before = 0, between = 0, after = 0;
  for (const std::chrono::microseconds moment : killMoments(longest)) {
    prepare(kill++);
    const Outcome left = saveAndKill(folder, moment, ran);
    lost += left.lost;
    if (left.leftOut == kKillMarked) {
      ++after;
    } else if (left.recorded == kKillMarked) {
      ++between;  // recorded, still unpaid in the data file: twice, not never
    } else {
      ++before;
    }
  }
  std::printf(
      "a save of %d bills took %.1f ms; after %d kills: %d payments lost, %d times "
      "before the record, %d between it and the data file, %d after both\n",
      kKillBills, std::chrono::duration<double, std::milli>(longest).count(), kKills, lost, before,
      between, after);
  EXPECT_EQ(lost, 0);
  EXPECT_GT(before + between, 0) << "no kill came before the data file was replaced";
  EXPECT_GT(after, 0) << "no kill came after the save";
}

}  // namespace
}  // namespace duemark::test
