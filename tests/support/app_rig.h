#pragma once
// A whole headless session: the program's screens over a scripted keyboard,
// a fixed date, an in-memory data file and a printer that keeps what it got.

#include <optional>
#include <string>

#include "app/screen_loop.h"
#include "app/session.h"
#include "dates/date_parser.h"
#include "ledger/data_file.h"
#include "support/harness.h"
#include "support/load_checks.h"
#include "support/memory_payments.h"

namespace duemark::test {

class MemoryStore : public DataStore {
 public:
  static constexpr const char* kChanged =
      "NOT SAVED: DUEMARK.DTA was changed by another program; 0 again overwrites it";
  FileRead read() override { return {{}, false, bytes}; }
  SaveResult checkUnchanged(bool overwriteChanged = false) override {
    ++checkCalls;
    if (changedOutside && !overwriteChanged) return {Result::failure(kChanged), true, {}};
    return {};
  }
  SaveResult replace(std::string_view data, bool overwriteChanged = false) override {
    ++replaceCalls;
    if (!failWith.empty()) return {Result::failure(failWith), false, {}};
    if (changedOutside && !overwriteChanged) return {Result::failure(kChanged), true, {}};
    bytes = std::string(data);
    changedOutside = false;
    return {{}, false, noteWith};
  }
  std::string bytes;
  std::string failWith;         // set to make the next saves fail
  bool changedOutside = false;  // another program changed the file since the start
  std::string noteWith;         // the note of a save that went through with a caveat
  int checkCalls = 0;
  int replaceCalls = 0;
};

class RecordingPrinter : public PrintSpooler {
 public:
  Result print(std::string_view data, const std::function<bool()>&) override {
    printed.push_back(std::string(data));
    return failWith.empty() ? Result{} : Result::failure(failWith);
  }
  std::vector<std::string> printed;
  std::string failWith;  // set to make the prints fail
};

struct AppRig {
  // `date` as the system clock gives it; `file` the data file's bytes.
  explicit AppRig(std::string date = "03-05-1985", std::string file = {})
      : clock(date), port(clock) {
    store.bytes = std::move(file);
    session.emplace(port, clock, store, payments, printer, parseDate(date, false).date,
                    test::loadBytes(store.bytes));
    session->console.setColor(7, 1);
  }
  void run(NextScreen first = NextScreen::Title) { runScreens(*session, first); }
  TextConsole& console() { return session->console; }

  FakeClock clock;
  ScriptedPort port;
  MemoryStore store;
  MemoryPayments payments;
  RecordingPrinter printer;
  std::optional<Session> session;
};

}  // namespace duemark::test
