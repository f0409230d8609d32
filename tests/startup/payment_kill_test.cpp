// kill -9 at many moments of a save that records payments: afterwards every
// bill marked paid is in DUEMARK.PAID or still unpaid in DUEMARK.DTA, never
// in neither.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "app/saving.h"
#include "ledger/data_file.h"
#include "ledger/payment_record.h"
#include "support/load_checks.h"
#include "system/file_store.h"
#include "system/payment_file.h"

namespace duemark::test {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kBills = 20000;
constexpr int kPaid = 200;  // every 100th bill, each of a name of its own
const CalendarDate kToday{3, 9, 2005};

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void writeFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string paidName(int i) { return "P" + std::to_string(i); }

std::string oldFile() {
  BillTable table;
  table.rows.clear();
  for (int i = 0; i < kBills; ++i) {
    const std::string name = i % (kBills / kPaid) == 0 ? paidName(i) : "RNT";
    appendBill(table, name, 10 + i % 500, CalendarDate{1 + i % 12, 1 + i % 28, 1996 + i % 10});
  }
  return test::savedBytes(table);
}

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
Outcome saveAndKill(const std::string& directory, std::optional<Clock::duration> delay,
                    Clock::duration& ran) {
  int pipeFds[2];
  EXPECT_EQ(::pipe(pipeFds), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipeFds[0]);
    saveInChild(directory, pipeFds[1]);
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

  Outcome outcome;
  outcome.exited = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  const PaymentRecord record = readPayments(readFile(fs::path(directory) / "DUEMARK.PAID"));
  std::set<std::string> recorded;
  for (const Payment& payment : record.payments) recorded.emplace(payment.name);
  const BillTable bills = test::loadBytes(readFile(fs::path(directory) / "DUEMARK.DTA"));
  std::set<std::string> unpaid;
  for (const Bill& bill : bills.rows)
    if (bill.amount > 0) unpaid.insert(std::string(bill.name));
  for (int i = 0; i < kBills; i += kBills / kPaid) {
    const bool inRecord = recorded.count(paidName(i)) > 0, inFile = unpaid.count(paidName(i)) > 0;
    outcome.lost += !inRecord && !inFile;
    outcome.recorded += inRecord;
    outcome.leftOut += !inFile;
  }
  return outcome;
}

TEST(PaymentKill, AKillAtAnyMomentOfASaveLosesNoPayment) {
  char pattern[] = "/tmp/duemark-kill-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const std::string directory = pattern;
  const std::string old = oldFile();
  const std::string earlier = std::string(kPaymentHeader) + "2005-03-01,2005-03-01,OLD,1,\r\n";
  auto prepare = [&](int round) {
    fs::remove(fs::path(directory) / "DUEMARK.PAID");
    for (const auto& entry : fs::directory_iterator(directory)) fs::remove(entry.path());
    writeFile(fs::path(directory) / "DUEMARK.DTA", old);
    // Every other round adds to a record that holds an earlier payment.
    if (round % 2 == 1) writeFile(fs::path(directory) / "DUEMARK.PAID", earlier);
  };

  Clock::duration ran{}, longest{};
  for (int round = 0; round < 2; ++round) {
    prepare(round);
    const Outcome whole = saveAndKill(directory, std::nullopt, ran);
    ASSERT_TRUE(whole.exited);
    ASSERT_EQ(whole.recorded, kPaid);
    ASSERT_EQ(whole.leftOut, kPaid);
    longest = std::max(longest, ran);
  }
  // The moments: spread at random over the save and a little past its end.
  std::mt19937 random(20050309);
  std::uniform_int_distribution<long> moment(
      0, std::chrono::duration_cast<std::chrono::microseconds>(longest).count() * 5 / 4);
  constexpr int kKills = 120;
  int lost = 0, before = 0, between = 0, after = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    prepare(kill);
    const Outcome left = saveAndKill(directory, std::chrono::microseconds(moment(random)), ran);
    lost += left.lost;
    if (left.leftOut == kPaid) {
      ++after;
    } else if (left.recorded == kPaid) {
      ++between;  // recorded, still unpaid in the data file: twice, not never
    } else {
      ++before;
    }
  }
  fs::remove_all(directory);
  std::printf(
      "a save of %d bills took %.1f ms; after %d kills: %d payments lost, %d times "
      "before the record, %d between it and the data file, %d after both\n",
      kBills, std::chrono::duration<double, std::milli>(longest).count(), kKills, lost, before,
      between, after);
  EXPECT_EQ(lost, 0);
  EXPECT_GT(before + between, 0) << "no kill came before the data file was replaced";
  EXPECT_GT(after, 0) << "no kill came after the save";
}

}  // namespace
}  // namespace duemark::test
