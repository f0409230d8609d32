#include "support/fuzz_bodies.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/display_modes.h"
#include "app/screen_loop.h"
#include "app/session.h"
#include "calendar/calendar_page.h"
#include "ledger/data_file.h"
#include "reports/calendar_export.h"
#include "reports/due_report.h"
#include "support/harness.h"

namespace duemark::test {

namespace {

void require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "broken: %s\n", what);
  std::abort();
}

class NullStore : public DataStore {
 public:
  FileRead read() override { return {}; }
  std::string replace(std::string_view data) override {
    saved = std::string(data);
    return {};
  }
  std::string saved;
};

class NullPrinter : public PrintSpooler {
 public:
  std::string print(std::string_view) override { return {}; }
};

int keptRows(const BillTable& table) {
  int kept = 0;
  for (const Bill& bill : table.rows) kept += bill.amount >= 0 ? 1 : 0;
  return kept;
}

// Every cell has background 1 except the cursor marker's (magenta on cyan).
void requireScreenIntact(const TextConsole& console) {
  for (const Cell& cell : console.cells()) {
    require((cell.attribute / 16) % 8 == 1 || cell.attribute == 53, "background 1");
  }
}

}  // namespace

void checkDataFile(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  BillTable table = loadBills(bytes);
  require(!table.rows.empty(), "row 0 exists");

  FakeClock clock("03-05-1985");
  ScriptedPort port(clock);
  TextConsole console(port, clock);
  console.setColor(7, 1);
  console.clearScreen();
  CalendarDate today{3, 5, 1985};
  drawCalendarPage(console, table, findOldestUnpaid(table).value_or(today), today);
  requireScreenIntact(console);

  std::string saved = saveBills(table);
  require(saved.size() % 128 == 0, "whole blocks");
  BillTable again = loadBills(saved);
  require(static_cast<int>(again.rows.size()) == std::max(1, keptRows(table)), "no bill lost");
  int row = 0;
  for (const Bill& bill : table.rows) {
    if (bill.amount < 0) continue;
    require(again.rows[row].name == bill.name, "names survive");
    ++row;
  }
  require(saveBills(again) == saveBills(loadBills(saveBills(again))), "saving is stable");

  // The due report and the export take any file too; the export's lines
  // stay within 75 octets.
  dueReport(table, today, kMaxDueDays, true);
  const std::string calendar = exportCalendar(table, "19850305T120000Z", "1").text;
  for (std::size_t start = 0; start < calendar.size();) {
    const std::size_t end = calendar.find("\r\n", start);
    require(end != std::string::npos && end - start <= 75, "export lines folded");
    start = end + 2;
  }
}

void checkKeySession(const std::uint8_t* data, std::size_t size) {
  // Keys that reach every screen: digits, letters, points, Enter, Backspace,
  // Escape and the extended keys.
  static constexpr std::string_view kOrdinary = "0123456789ADCKQYNadckqyn.-/ \r\b\x1bXJ";
  static constexpr std::uint8_t kScans[] = {72, 80, 75, 77, 71, 73, 81, 79, 59, 83};
  FakeClock clock("03-05-1985");
  ScriptedPort port(clock);
  std::size_t typed = 0;
  for (std::size_t i = 0; i < size; ++i) {
    std::uint8_t b = data[i];
    if (b == '0' && typed < 8) continue;  // let a session get going before it may quit
    if (b >= 0xF0) {
      port.press(keys::ext(kScans[(b - 0xF0) % sizeof kScans]));
    } else if (kOrdinary.find(static_cast<char>(b)) != std::string_view::npos) {
      port.type(std::string(1, static_cast<char>(b)));
    } else {
      port.type(std::string(1, kOrdinary[b % kOrdinary.size()]));
    }
    ++typed;
  }
  const std::string file =
      "RNT, 450 , 3 , 5 , 1985 \r\nGAS, 12.5 , 3 , 12 , 1985 \r\nTEL, 30 , 2 , 1 , 1985 \r\n"
      "RNT, 450 , 3 , 19 , 1985 \r\nA, 999.99 , 3 , 5 , 1985 \r\nBIG, 1000 , 3 , 6 , 1985 \r\n"
      "X, 1 , 3 , 5 , 1985 \r\nY, 2 , 3 , 5 , 1985 \r\n";
  NullStore store;
  NullPrinter printer;
  Session session(port, clock, store, printer, CalendarDate{3, 5, 1985}, loadBills(file));
  session.console.setColor(7, 1);
  const std::size_t rowsBefore = session.bills.rows.size();
  runScreens(session);
  requireScreenIntact(session.console);
  require(session.bills.rows.size() >= rowsBefore, "the table only grows");
  if (!store.saved.empty()) {
    require(loadBills(store.saved).rows.size() == static_cast<std::size_t>(std::max(
                                                     1, keptRows(session.bills))),
            "the save keeps every unpaid bill");
  }
}

}  // namespace duemark::test
