#pragma once
// A calendar page on a headless console with a small bill table, an edit
// session over it, and a driver that moves between the editing screens the
// way the program's loop does, until the title screen or the end of the run.

#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "calendar/calendar_page.h"
#include "editing/cursor_mode.h"
#include "editing/edit_session.h"
#include "editing/keyboard_mode.h"
#include "editing/page_view.h"
#include "ledger/bill_table.h"
#include "ledger/totals.h"
#include "support/harness.h"

namespace duemark::test {

// Today is Tuesday 5 March 1985; the page runs from 19 February to 18 March:
//   row 4: 19-25 Feb   row 9: 26 Feb-4 Mar   row 14: 5-11 Mar   row 19: 12-18 Mar
inline const CalendarDate kToday{3, 5, 1985};
inline const CalendarDate kFirstDay{2, 19, 1985};

// Each bill's line on the page, the first row below its cell's label.
inline BillTable fixtureBills() {
  BillTable table;
  table.rows = {
      Bill{"RNT", 450, 3, 5, 1985},   // due today: past due, row 15 column 3
      Bill{"GAS", 12.5f, 3, 12, 1985},  // outstanding, row 20 column 3
      Bill{"TEL", -30, 2, 20, 1985},  // paid, row 5 column 14
      Bill{"WAT", 20, 2, 26, 1985},   // past due, row 10 column 3
      Bill{"WAT", 20, 3, 13, 1985},   // outstanding, row 20 column 14
  };
  return table;
}

// Cursor positions: the left one of a cell is its label column + 0.5, the
// right one its label column + 6.
inline float leftOf(int labelColumn) { return static_cast<float>(labelColumn) + 0.5f; }
inline float rightOf(int labelColumn) { return static_cast<float>(labelColumn) + 6.0f; }

struct PageRig {
  explicit PageRig(BillTable table = fixtureBills(), CalendarDate first = kFirstDay)
      : bills(std::move(table)), session(rig.console, bills, kToday) {
    showPage(session, first);
  }

  TextConsole& console() { return rig.console; }
  ScriptedPort& port() { return rig.port; }
  PageRig& type(std::string_view text) {
    port().type(text);
    return *this;
  }
  template <typename... K>
  PageRig& press(const K&... keys) {
    port().press(keys...);
    return *this;
  }
  int beeps() const { return static_cast<int>(rig.port.bellTimes.size()); }

  // Right to start cursor mode, then the keys that carry the cursor from the
  // top-left label to (row, column).
  PageRig& startAt(int row, float column) {
    port().press(keys::Right);
    for (float c = 3.5f; c < column; c += 5.5f) port().press(keys::Right);
    int downs = (row - 4) - (row - 4) / 5;
    for (int i = 0; i < downs; ++i) port().press(keys::Down);
    return *this;
  }

  // Runs the editing screens until the title screen or the end of the run.
  NextScreen run(NextScreen next = NextScreen::CursorEntry) {
    while (next != NextScreen::Title && next != NextScreen::End) {
      visited.push_back(next);
      switch (next) {
        case NextScreen::CursorEntry: next = enterCursorMode(session); break;
        case NextScreen::CursorLoop: next = cursorKeyLoop(session); break;
        case NextScreen::Keyboard: next = keyboardEditMode(session); break;
        default: break;
      }
    }
    return next;
  }

  int visits(NextScreen screen) const {
    int n = 0;
    for (NextScreen v : visited) n += v == screen;
    return n;
  }

  Rig rig;
  BillTable bills;
  EditSession session;
  std::vector<NextScreen> visited;
};

inline const std::string kFirstKeyPrompt =
    "MOVE CURSOR to due date or bill  OR PRESS 'K' for keyboard   OR 'Q' to quit.";
inline const std::string kCommandPrompt =
    "MOVE CURSOR to due date or bill  OR PRESS ' '                OR 'Q' to quit.";
inline const std::string kAddHint = "A' to add a bill", kPaidHint = "D' to del a bill",
                         kChangeHint = "C' to chg $ amt ";

// A prompt line (columns 1-76) with a hint written over columns 44-59.
inline std::string withHint(std::string prompt, const std::string& hint) {
  return prompt.replace(43, hint.size(), hint);
}

using BillRow = std::tuple<std::string, float, float, float, float>;
inline std::vector<BillRow> rowsOf(const BillTable& table) {
  std::vector<BillRow> rows;
  for (const Bill& b : table.rows) rows.emplace_back(b.name, b.amount, b.month(), b.day(), b.year());
  return rows;
}

// The totals row as a fresh screen shows it for this table, outside the
// status field (columns 30-51).
inline std::string totalsOutsideStatus(const TextConsole& console) {
  return textAt(console, 25, 1, 29) + textAt(console, 25, 52, 80);
}
inline std::string freshTotals(const BillTable& table) {
  Rig fresh;
  fresh.console.setColor(7, 1);
  fresh.console.clearScreen();
  showTotals(fresh.console, table, kToday);
  return totalsOutsideStatus(fresh.console);
}

// The confirmation line as the fields write it (columns 1-79).
inline std::string confirmation(const std::string& name, const std::string& amount,
                                const std::string& date) {
  std::string text = " IS THIS CORRECT: " + name + "   " + amount + "   " + date + "    (Y/N)? ";
  return text + std::string(79 - text.size(), ' ');
}

}  // namespace duemark::test
