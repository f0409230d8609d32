#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>

#include "support/app_rig.h"

namespace duemark::test {
namespace {

// Random keys for a whole session, checking the program's state each time it
// waits for the next one (so after every command).
class SoakPort : public ConsolePort {
 public:
  SoakPort(FakeClock& clock, long keys) : clock_(clock), remaining_(keys) {}
  void watch(Session* session) {
    session_ = session;
    previous_ = session->bills.rows;
  }

  void present(const ScreenCells&) override {}
  void ringBell() override {}
  bool stopRequested() const override { return remaining_ <= 0; }
  bool readInput(int timeoutMs, std::deque<Keystroke>& keys) override {
    clock_.advance(0.001);
    if (timeoutMs == 0 || !keys.empty() || remaining_ <= 0) return false;
    check();
    --remaining_;
    if (typing_.empty() && rng_() % 64 == 0) typing_ = dateText();
    if (!typing_.empty()) {
      keys.push_back(Keystroke{static_cast<std::uint8_t>(typing_.front()), 0});
      typing_.erase(0, 1);
    } else {
      keys.push_back(nextKey());
    }
    return false;
  }

  std::string failure;
  long checks = 0;
  // What the commands did: bills added, marked paid, amounts changed.
  long added = 0, paid = 0, amountsChanged = 0;

 private:
  Keystroke nextKey() {
    static constexpr std::string_view kKeys = "0123456789.ADCKQYNadcyn\r\r\b XZ-";
    static constexpr std::uint8_t kScans[] = {72, 80, 75, 77, 71, 73, 81, 79, 59};
    std::uint32_t r = rng_();
    if (r % 3 == 0) return Keystroke{0, kScans[(r / 3) % sizeof kScans]};
    return Keystroke{static_cast<std::uint8_t>(kKeys[(r / 3) % kKeys.size()]), 0};
  }

  // Now and then a whole date and Enter: the only way out of a date field,
  // where the keys one at a time would stay for good. Days around today's
  // page, some of them not real.
  std::string dateText() {
    const std::uint32_t r = rng_();
    return std::to_string(2 + r % 3) + "-" + std::to_string(1 + (r / 3) % 31) + "-85\r";
  }

  void fail(const std::string& what) {
    if (failure.empty()) failure = what + " (after " + std::to_string(checks) + " checks)";
  }

  void check() {
    ++checks;
    char here;
    auto depth = reinterpret_cast<std::uintptr_t>(&here);
    if (top_ == 0) top_ = depth;
    if (top_ > depth && top_ - depth > 64 * 1024) fail("the call stack grew");

    const TextConsole& c = session_->console;
    for (const Cell& cell : c.cells()) {
      if ((cell.attribute / 16) % 8 != 1 && cell.attribute != 53) fail("a cell lost background 1");
    }
    std::string row1 = rowText(c, 1);
    bool title = row1.rfind("DUEMARK V2.3", 0) == 0 || row1.rfind(">END DUEMARK", 0) == 0;
    // An amount of $1000 or more in the last column runs on into the first
    // columns of the next row, as a line written past column 80 does; the
    // bottom row's right-hand end stays.
    bool page = row1.rfind(" \xC9\xCD", 0) == 0 && rowText(c, 23).substr(77) == "\xCD\xBC ";
    if (!title && !page) fail("rows 1-23 are neither the title screen nor a page");

    // Rows are only ever added: the table has no way to remove one.
    const std::vector<Bill>& now = session_->bills.rows;
    if (now.size() > previous_.size() + 1) fail("one command added several bills");
    int changed = 0;
    for (std::size_t i = 0; i < previous_.size(); ++i) {
      const Bill &a = previous_[i], &b = now[i];
      if (a.name != b.name || a.month() != b.month() || a.day() != b.day() ||
          a.year() != b.year()) {
        fail("a bill's name or date changed");
      }
      if (a.amount == b.amount) continue;
      ++changed;
      ++(b.amount == -a.amount && b.paidThisRun ? paid : amountsChanged);
    }
    added += static_cast<long>(now.size() - previous_.size());
    if (changed + (now.size() - previous_.size()) > 1) fail("one command changed several bills");
    if (changed > 0 || now.size() != previous_.size()) previous_ = now;
  }

  FakeClock& clock_;
  long remaining_;
  Session* session_ = nullptr;
  std::vector<Bill> previous_;
  std::uintptr_t top_ = 0;
  std::mt19937 rng_{20261222};
  std::string typing_;  // the rest of a date being typed
};

std::string billsFile(int count) {
  std::string file;
  for (int i = 0; i < count; ++i) {
    const char* names[] = {"RNT", "GAS", "TEL", "CAR", "INS", "TAX", "A", "BB"};
    file += std::string(names[i % 8]) + ", " + std::to_string(10 + (i * 37) % 990) + " , " +
            std::to_string(1 + i % 12) + " , " + std::to_string(1 + (i * 7) % 28) + " , " +
            std::to_string(1984 + i % 3) + " \r\n";
  }
  return file;
}

TEST(Soak, AMillionRandomKeysKeepTheProgramWhole) {
  const char* env = std::getenv("DUEMARK_SOAK_KEYS");
  const long keys = env ? std::atol(env) : 1000000;
  FakeClock clock("03-05-1985");
  SoakPort port(clock, keys);
  MemoryStore store;
  MemoryPayments payments;
  RecordingPrinter printer;
  Session session(port, clock, store, payments, printer, CalendarDate{3, 5, 1985},
                  loadBills(billsFile(300)));
  session.console.setColor(7, 1);
  port.watch(&session);
  while (!port.stopRequested() && port.failure.empty()) {
    runScreens(session);  // menu 0 ends a run; the next one starts at the title again
  }
  EXPECT_EQ(port.failure, "");
  EXPECT_EQ(port.checks, keys);  // every key was taken at a wait, and checked there
  // The random keys reached every command that changes the table.
  EXPECT_GT(port.added, 0);
  EXPECT_GT(port.paid, 0);
  EXPECT_GT(port.amountsChanged, 0);
}

}  // namespace
}  // namespace duemark::test
