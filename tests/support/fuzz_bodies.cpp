#include "support/fuzz_bodies.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/screen_loop.h"
#include "app/session.h"
#include "calendar/calendar_page.h"
#include "console/number_format.h"
#include "ledger/bill_queries.h"
#include "ledger/data_file.h"
#include "ledger/payment_record.h"
#include "reports/bill_texts.h"
#include "reports/calendar_export.h"
#include "reports/due_formats.h"
#include "reports/due_report.h"
#include "support/fuzz_require.h"
#include "support/harness.h"
#include "support/load_checks.h"
#include "support/memory_payments.h"
#include "system/save_marker.h"
#include "terminal/key_decoding.h"
#include "terminal/terminal_mapping.h"

#define NCURSES_NOMACROS 1  // the key code numbers only
#include <curses.h>

namespace duemark::test {

namespace {

// Well-formed UTF-8 (no overlong form, surrogate or code above U+10FFFF),
// and no control byte but those `lineEnd` is made of.
bool cleanText(std::string_view text, std::string_view lineEnd) {
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x80) {
      if ((byte < 0x20 || byte == 0x7F) &&
          lineEnd.find(static_cast<char>(byte)) == std::string_view::npos)
        return false;
      ++i;
      continue;
    }
    const int more = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : byte >= 0xC2 ? 1 : -1;
    if (more < 0 || byte > 0xF4 || i + static_cast<std::size_t>(more) >= text.size()) return false;
    char32_t code = byte & (0x3F >> more);
    for (int k = 1; k <= more; ++k) {
      const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      if ((next & 0xC0) != 0x80) return false;
      code = code << 6 | (next & 0x3F);
    }
    static constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
    if (code < kLeast[more] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += static_cast<std::size_t>(more) + 1;
  }
  return true;
}

// The fields of each CSV line (quotes taken as RFC 4180 has them): the
// same count on every line, and every line ended.
bool evenCsv(std::string_view text) {
  std::size_t fields = 1, expected = 0;
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    if (ch == '"') quoted = !quoted;
    if (quoted) continue;
    if (ch == ',') ++fields;
    if (ch == '\r') {
      if (i + 1 >= text.size() || text[i + 1] != '\n') return false;
      if (expected == 0) expected = fields;
      if (fields != expected) return false;
      fields = 1;
      ++i;
    }
  }
  return !quoted && fields == 1 && !text.empty() && text.back() == '\n';
}

class NullStore : public DataStore {
 public:
  FileRead read() override { return {}; }
  SaveResult checkUnchanged(bool) override { return {}; }
  SaveResult replace(std::string_view data, bool) override {
    saved = std::string(data);
    return {};
  }
  std::string saved;
};

// Asks for the break as a real print does at its start, and is stopped by it.
class NullPrinter : public PrintSpooler {
 public:
  Result print(std::string_view, const std::function<bool()>& breakPressed) override {
    return breakPressed() ? Result::failure("PRINTER ERROR: printing stopped") : Result{};
  }
};

int keptRows(const BillTable& table) {
  int kept = 0;
  for (const Bill& bill : table.rows) kept += bill.paidThisRun ? 0 : 1;
  return kept;
}

// The same bill as the file holds it: the name, and each number as written
// (a float read from more than seven digits is written with seven).
bool sameAsWritten(const Bill& a, const Bill& b) {
  return a.name == b.name && numberText(a.amount) == numberText(b.amount) &&
         numberText(a.month()) == numberText(b.month()) &&
         numberText(a.day()) == numberText(b.day()) &&
         numberText(a.year()) == numberText(b.year()) && !a.paidThisRun && !b.paidThisRun;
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
  BillTable table = test::loadBytes(bytes);

  // Read a block at a time, in blocks and reads of sizes taken from the
  // bytes, the file gives the same table.
  const std::size_t block = size > 0 ? 1 + data[0] % 67 : 1;
  const std::size_t piece = size > 1 ? 1 + data[1] % 11 : 1;
  const std::string difference = blockLoadDifference(bytes, block, piece);
  if (!difference.empty()) std::fprintf(stderr, "%s\n", difference.c_str());
  require(difference.empty(), "the block loader gives the same table");
  require(blockLoadDifference(bytes, kLoadBlock, kLoadBlock).empty(), "the same in 64 KiB blocks");
  const std::string plainDifference = plainRecordDifference(bytes);
  if (!plainDifference.empty()) std::fprintf(stderr, "%s\n", plainDifference.c_str());
  require(plainDifference.empty(), "the common line read in one pass as item by item");

  FakeClock clock("03-05-1985");
  ScriptedPort port(clock);
  TextConsole console(port, clock);
  console.setColor(7, 1);
  console.clearScreen();
  CalendarDate today{3, 5, 1985};
  drawCalendarPage(console, table, findOldestUnpaid(table).value_or(today), today);
  requireScreenIntact(console);

  // Load, save and load again give the same table, whatever the bytes.
  std::string saved = test::savedBytes(table);
  require(saved.size() % 128 == 0, "whole blocks");
  BillTable again = test::loadBytes(saved);
  require(again.rows.size() == table.rows.size(), "no bill lost");
  for (std::size_t row = 0; row < table.rows.size(); ++row)
    require(sameAsWritten(again.rows[row], table.rows[row]), "every field survives in its place");
  require(test::savedBytes(again) == saved, "saving is stable");

  // The due report and the export take any file too: the export has an
  // event for every bill it does not count as left out, and its lines stay
  // within 75 octets.
  dueReport(table, today, kMaxDueDays, true, {}, [](std::string_view) { return true; });
  // Its forms for programs: clean UTF-8 whatever the names hold, a CSV
  // line for every bill with the header's fields.
  std::string json, csv;
  dueJson(table, today, kMaxDueDays, 100.0F, appendingTo(json));
  require(cleanText(json, "\n"), "the JSON report is clean UTF-8");
  dueCsv(table, today, kMaxDueDays, {}, appendingTo(csv));
  require(cleanText(csv, "\r\n") && evenCsv(csv), "the CSV report is clean and even");
  const CalendarExport calendar = exportCalendar(table, "19850305T120000Z", "1");
  std::size_t events = 0, outstanding = 0;
  for (const Bill& bill : table.rows)
    if (!(bill.amount < 0) && !isBlankRow(bill)) ++outstanding;
  for (std::size_t start = 0; start < calendar.text.size();) {
    const std::size_t end = calendar.text.find("\r\n", start);
    require(end != std::string::npos && end - start <= 75, "export lines folded");
    if (calendar.text.compare(start, end - start, "BEGIN:VEVENT") == 0) ++events;
    start = end + 2;
  }
  require(events + static_cast<std::size_t>(calendar.leftOut) == outstanding,
          "an event for every bill with a real date");
}

void checkKeySession(const std::uint8_t* data, std::size_t size) {
  // Keys that reach every screen: digits, letters, points, Enter, Backspace,
  // Escape and the extended keys.
  static constexpr std::string_view kOrdinary = "0123456789ADCKQYNadckqyn.-/ \r\b\x1bXJ";
  // The repeat command and its rules, typed only as themselves, so that
  // every other byte keeps the key it always had.
  static constexpr std::string_view kRepeatKeys = "RWFMrwfm";
  // Bytes from 0xF0 up: extended keys, the unknown ones among them; from
  // 0xE0: mouse events on day cells, separators, the frame and beside the
  // grid, the wheel, and the break key typed while the program is busy.
  static constexpr std::uint8_t kScans[] = {72, 80, 75,  77,  71, 73,  81,          79,
                                            59, 83, 133, 134, 15, 115, kUnknownScan};
  static constexpr std::uint8_t kClicks[][2] = {{4, 4},   {10, 20}, {15, 9}, {8, 30},
                                                {23, 79}, {2, 20},  {24, 5}, {22, 75},
                                                {3, 2},   {25, 80}, {1, 1},  {12, 13}};
  FakeClock clock("03-05-1985");
  ScriptedPort port(clock);
  port.blinks = size > 0 && data[0] % 2 == 1;  // the marker blinked by the terminal, or paced
  std::size_t typed = 0;
  for (std::size_t i = 0; i < size; ++i) {
    std::uint8_t b = data[i];
    if (b == '0' && typed < 8) continue;  // let a session get going before it may quit
    if (b >= 0xF0) {
      port.press(keys::ext(kScans[(b - 0xF0) % sizeof kScans]));
    } else if (b >= 0xE0 && b < 0xE0 + std::size(kClicks)) {
      port.press(keys::click(kClicks[b - 0xE0][0], kClicks[b - 0xE0][1]));
    } else if (b == 0xEC || b == 0xED) {
      port.press(b == 0xEC ? keys::WheelBack : keys::WheelForward);
    } else if (b == 0xEE) {
      port.press(keys::BreakWhileBusy);
    } else if (kOrdinary.find(static_cast<char>(b)) != std::string_view::npos ||
               kRepeatKeys.find(static_cast<char>(b)) != std::string_view::npos) {
      port.type(std::string(1, static_cast<char>(b)));
    } else {
      port.type(std::string(1, kOrdinary[b % kOrdinary.size()]));
    }
    ++typed;
  }
  const std::string file =
      "RNT, 450 , 3 , 5 , 1985 \r\nGAS, 12.5 , 3 , 12 , 1985 \r\nTEL, 30 , 2 , 1 , 1985 \r\n"
      "RNT, 450 , 3 , 19 , 1985 \r\nA, 999.99 , 3 , 5 , 1985 \r\nBIG, 1000 , 3 , 6 , 1985 \r\n"
      // Read back from its seven columns as the bill before it: the commands
      // must act on the line's own bill.
      "BIG, 1000.5 , 3 , 6 , 1985 \r\n"
      "X, 1 , 3 , 5 , 1985 \r\nY, 2 , 3 , 5 , 1985 \r\n";
  NullStore store;
  MemoryPayments payments;
  NullPrinter printer;
  Session session(port, clock, store, payments, printer, CalendarDate{3, 5, 1985},
                  test::loadBytes(file));
  session.console.setColor(7, 1);
  const std::vector<Bill> loaded = session.bills.rows;
  runScreens(session);
  requireScreenIntact(session.console);
  require(port.blinking.index < 0, "no marker left blinking after cursor mode");
  // Commands add bills and change amounts; no name or date of a bill
  // changes, and a bill paid this run holds the negative of an amount.
  for (std::size_t row = 0; row < loaded.size(); ++row) {
    const Bill &before = loaded[row], &after = session.bills.rows.at(row);
    require(after.name == before.name && sameStoredDate(after, before),
            "a loaded bill keeps its name and date");
    require(!after.paidThisRun || after.amount < 0, "a bill paid this run is negative");
  }
  for (std::size_t row = loaded.size(); row < session.bills.rows.size(); ++row)
    require(session.bills.rows[row].hasRealDate(), "a bill added this run has a real date");
  if (!store.saved.empty()) {
    require(test::loadBytes(store.saved).rows.size() ==
                static_cast<std::size_t>(std::max(1, keptRows(session.bills))),
            "the save keeps every unpaid bill");
  }
}

void checkKeyDecoder(const std::uint8_t* data, std::size_t size) {
  // A few curses key codes, with the names keyname() gives them.
  static constexpr std::pair<int, const char*> kCodes[] = {
      {KEY_DOWN, "KEY_DOWN"}, {KEY_UP, "KEY_UP"},       {KEY_F(12), "KEY_F(12)"},
      {KEY_BTAB, "KEY_BTAB"}, {KEY_ENTER, "KEY_ENTER"}, {KEY_MAX + 1, "kLFT5"},
      {KEY_MAX + 2, "kUP6"},  {KEY_MAX + 3, ""}};
  KeyDecoder decoder;
  std::deque<Keystroke> keys;
  std::size_t inputs = 0;
  bool anyEscape = false;
  for (std::size_t i = 0; i < size; ++i) {
    const std::uint8_t b = data[i];
    if (b >= 0xF8) {
      decoder.keyCode(kCodes[b - 0xF8].first, kCodes[b - 0xF8].second, keys);
      anyEscape = true;  // curses' keys are not characters
    } else if (b == 0xF7) {
      decoder.end(keys);
      continue;
    } else if (b == 0xF6) {
      decoder.mouse(MouseEvent{MouseAction::Click, 5, 9}, keys);
      anyEscape = true;
    } else {
      anyEscape = anyEscape || b == 27;
      if (decoder.character(b, keys)) keys.push_back(Keystroke{kBreakCharacter, 0});
    }
    ++inputs;
  }
  decoder.end(keys);
  require(!decoder.waitingForMore(), "the end ends every sequence");
  require(keys.size() <= inputs, "never more keys than inputs");
  for (const Keystroke& key : keys) {
    if (key.isMouse()) {
      require(key.code == 0 && key.scan == 0 && key.mouse.row >= 1 && key.mouse.column >= 1,
              "a mouse event is only a mouse event");
    } else {
      require((key.code == 0) != (key.scan == 0), "a key is ordinary or extended");
    }
  }
  if (anyEscape) return;
  // Without Escape every byte is a key of its own, exactly as typed.
  std::deque<Keystroke> plain;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0xF7) continue;
    Keystroke key;
    const KeyAction action = decodeCharacter(data[i], key);
    if (action == KeyAction::Queue) plain.push_back(key);
    if (action == KeyAction::Refuse) plain.push_back(Keystroke{0, kUnknownScan});
    if (action == KeyAction::Break) plain.push_back(Keystroke{kBreakCharacter, 0});
  }
  require(plain.size() == keys.size(), "plain input: one key per character");
  for (std::size_t i = 0; i < plain.size(); ++i) {
    require(plain[i].code == keys[i].code && plain[i].scan == keys[i].scan,
            "plain input: the keys typed");
  }
}

void checkPaymentRecord(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const PaymentRecord record = readPayments(std::string(bytes));
  require(record.damaged >= 0, "a count of damaged records");
  // The full reader alone, and the reader of a source read in blocks, read
  // the same payments.
  std::string copy(bytes);
  PaymentReader full(copy);
  full.readEveryLineFully();
  ByteView source(bytes);
  PaymentReader blocks(source);
  std::size_t at = 0;
  for (Payment a, b; full.next(a); ++at) {
    require(at < record.payments.size() && blocks.next(b), "as many payments by each reader");
    const Payment& c = record.payments[at];
    require(a.paidOn == c.paidOn && a.dueOn == c.dueOn && a.name == c.name &&
                a.amount == c.amount && a.value == c.value && a.uid == c.uid,
            "the full reader's payment");
    require(b.paidOn == c.paidOn && b.dueOn == c.dueOn && b.name == c.name &&
                b.amount == c.amount && b.value == c.value && b.uid == c.uid,
            "the payment read in blocks");
  }
  Payment none;
  require(at == record.payments.size() && !blocks.next(none), "no payment more by either");
  require(full.damaged() == record.damaged && blocks.damaged() == record.damaged,
          "as many damaged records by each reader");
  std::string written(kPaymentHeader);
  for (const Payment& payment : record.payments) {
    require(payment.value > 0, "a payment of more than nothing");
    require(payment.value == parseNumber(payment.amount), "the value the number reader gives");
    require(payment.name.size() <= kMaxTextItem, "a name as long as the data file keeps");
    appendPaymentLine(written, payment);
  }
  const PaymentRecord again = readPayments(written);
  require(again.damaged == 0, "the lines written read back whole");
  require(again.payments.size() == record.payments.size(), "as many payments read back");
  for (std::size_t i = 0; i < again.payments.size(); ++i) {
    const Payment &a = record.payments[i], &b = again.payments[i];
    require(a.paidOn == b.paidOn && a.dueOn == b.dueOn && a.name == b.name &&
                a.amount == b.amount && a.uid == b.uid,
            "a payment reads back the same");
  }
}

void checkSaveMarker(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<SaveMarker> marker = readMarker(text);
  if (!marker) return;
  require(markerText(*marker) == text, "a marker is read from its own text alone");
  require(readMarker(markerText(*marker)) == marker, "a marker reads back the same");
}

}  // namespace duemark::test
