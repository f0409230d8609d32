#include "editing/cursor_mode.h"

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <vector>

#include "page_rig.h"

namespace duemark::test {
namespace {

struct MoveCase {
  const char* name;
  ScriptKey key;
  int row;
  float column;
  int toRow;  // equal to row and column when the move is refused
  float toColumn;
};

TEST(CursorMovement, FollowsTheTableWithItsBoundsAndSeparatorJumps) {
  const MoveCase cases[] = {
      {"Up", keys::Up, 5, 9, 4, 9},
      {"Up at the top", keys::Up, 4, 9, 4, 9},
      {"Up over a separator", keys::Up, 9, 9, 7, 9},
      {"Up over the last separator", keys::Up, 19, 42, 17, 42},
      {"Down", keys::Down, 4, 3.5, 5, 3.5},
      {"Down over a separator", keys::Down, 7, 3.5, 9, 3.5},
      {"Down over the second separator", keys::Down, 12, 3.5, 14, 3.5},
      {"Down at the bottom", keys::Down, 22, 3.5, 22, 3.5},
      {"Left", keys::Left, 6, 9, 6, 3.5},
      {"Left at the left edge", keys::Left, 6, 3.5, 6, 3.5},
      {"Right", keys::Right, 6, 3.5, 6, 9},
      {"Right into the last cell", keys::Right, 6, 69.5, 6, 75},
      {"Right at the right edge", keys::Right, 6, 75, 6, 75},
      {"Home", keys::Home, 9, 20, 7, 14.5},
      {"Home at the top", keys::Home, 4, 20, 4, 20},
      {"Home at the left edge, row could shrink", keys::Home, 10, 3.5, 10, 3.5},
      {"PgUp", keys::PgUp, 6, 42, 5, 47.5},
      {"PgUp at the top", keys::PgUp, 4, 42, 4, 42},
      {"PgUp at the right edge", keys::PgUp, 6, 75, 6, 75},
      {"PgDn over a separator", keys::PgDn, 17, 64, 19, 69.5},
      {"PgDn at the bottom, column could grow", keys::PgDn, 22, 9, 22, 9},
      {"PgDn at the right edge", keys::PgDn, 6, 75, 6, 75},
      {"End", keys::End, 5, 53, 6, 47.5},
      {"End at the bottom", keys::End, 22, 53, 22, 53},
      {"End at the left edge", keys::End, 5, 3.5, 5, 3.5},
      {"another extended key", keys::F1, 10, 20, 10, 20},
  };
  for (const MoveCase& c : cases) {
    PageRig page;
    EditSession& s = page.session;
    s.cursor.cursorRow = c.row;
    s.cursor.cursorHalfColumn = c.column;
    s.cursor.cursorChar = -1;
    moveCursor(s, static_cast<char>(c.key.key.scan));
    EXPECT_EQ(s.cursor.cursorRow, c.toRow) << c.name;
    EXPECT_EQ(s.cursor.cursorHalfColumn, c.toColumn) << c.name;
    const bool refused = c.row == c.toRow && c.column == c.toColumn;
    EXPECT_EQ(page.beeps(), refused ? 1 : 0) << c.name;
    // A move reads the new spot back; a refused one reads nothing.
    const int column = static_cast<int>(c.toColumn + 0.5f);
    EXPECT_EQ(s.cursor.cursorChar, refused ? -1 : page.console().charAt(c.toRow, column)) << c.name;
  }
}

TEST(CursorEntry, RightDownOrPgDnStartsOnTheTopLeftLabelWithoutMoving) {
  for (const ScriptKey& start : {keys::Right, keys::Down, keys::PgDn}) {
    PageRig page;
    page.session.cursor = {12, 42, 0, 0};  // left over from an earlier visit
    page.port().press(start);
    EXPECT_EQ(enterCursorMode(page.session), NextScreen::CursorLoop);
    const CursorState& cur = page.session.cursor;
    EXPECT_EQ(cur.cursorRow, 4);
    EXPECT_EQ(cur.cursorHalfColumn, 3.5f);
    EXPECT_EQ(cur.cursorChar, '1');  // the first digit of " 19 FEB'85"
    EXPECT_EQ(cur.cursorColor, 7);
    EXPECT_EQ(textAt(page.console(), 24, 1, 76), withHint(kFirstKeyPrompt, kAddHint));
    EXPECT_EQ(page.console().attributeAt(24, 44), 128 + 16 + 7);  // colour 23
    EXPECT_EQ(page.console().charAt(4, 4), '1');                  // no marker before the loop
    EXPECT_EQ(page.beeps(), 0);
  }
}

TEST(CursorEntry, ASecondRightMovesToTheRightPosition) {
  PageRig page;
  page.port().press(keys::Right, keys::Right).type("Q");
  EXPECT_EQ(page.run(), NextScreen::Title);
  EXPECT_EQ(page.session.cursor.cursorHalfColumn, 9.0f);
  EXPECT_EQ(page.session.cursor.cursorRow, 4);
}

// Eight special keys and three letters make the eleven beeps. A is a command only inside the loop,
// so here it is refused like x.
TEST(CursorEntry, OtherFirstKeysBeepAndLeaveThePromptAsItWas) {
  PageRig page;
  page.port().press(keys::Left, keys::Up, keys::Home, keys::End, keys::PgUp, keys::Enter,
                    keys::Escape, keys::F1);
  page.port().type("xaA");
  page.port().type("Q");
  EXPECT_EQ(page.run(), NextScreen::Title);
  EXPECT_EQ(page.beeps(), 11);
  EXPECT_EQ(textAt(page.console(), 24, 1, 76), kFirstKeyPrompt);
  EXPECT_EQ(foregroundAt(page.console(), 24, 1), 6);
  EXPECT_EQ(textAt(page.console(), 25, 30, 51), "      EDIT MODE       ");
  EXPECT_EQ(page.visits(NextScreen::CursorLoop), 0);
}

TEST(CursorEntry, KGoesToKeyboardModeAndQToTheTitleInEitherCase) {
  const std::pair<const char*, NextScreen> cases[] = {{"k", NextScreen::Keyboard},
                                                      {"K", NextScreen::Keyboard},
                                                      {"q", NextScreen::Title},
                                                      {"Q", NextScreen::Title}};
  for (const auto& [key, next] : cases) {
    PageRig page;
    page.port().type(key);
    EXPECT_EQ(enterCursorMode(page.session), next) << key;
    EXPECT_EQ(page.beeps(), 0) << key;
  }
}

// After x is refused the prompt waits again, and with no key left in the script the wait ends in
// End.
TEST(CursorEntry, EndsWhenTheRunStops) {
  PageRig page;
  page.port().type("x");
  EXPECT_EQ(enterCursorMode(page.session), NextScreen::End);
}

TEST(CursorHint, ScriptedMovesWriteTheHintOfEachSpot) {
  PageRig page;
  // Down to GAS's line on row 20, then right onto its amount, then Q.
  page.startAt(20, leftOf(3)).press(keys::Right).type("Q");
  EXPECT_EQ(page.run(), NextScreen::Title);
  EXPECT_EQ(textAt(page.console(), 24, 44, 59), kChangeHint);
  EXPECT_EQ(page.session.cursor.cursorRow, 20);
  EXPECT_EQ(page.session.cursor.cursorHalfColumn, 9.0f);
}

TEST(CursorLoop, AfterManyPassesEveryCellShowsItsOwnCharacterAndColour) {
  PageRig page;
  const ScreenCells before = page.console().cells();
  // Up and down the first column (today's label, past-due and outstanding
  // lines) and across into the next cell, many times.
  page.port().press(keys::Right);
  for (int trip = 0; trip < 20; ++trip) {
    for (int i = 0; i < 15; ++i) page.port().press(keys::Down);
    page.port().press(keys::Right, keys::Left);
    for (int i = 0; i < 15; ++i) page.port().press(keys::Up);
  }
  page.port().type("k");  // not a loop command: a beep
  page.port().type("q");
  EXPECT_EQ(page.run(), NextScreen::Title);
  EXPECT_EQ(page.session.cursor.cursorRow, 4);
  EXPECT_EQ(page.session.cursor.cursorHalfColumn, 3.5f);
  EXPECT_EQ(page.beeps(), 1);
  const ScreenCells& after = page.console().cells();
  for (int i = 0; i < 23 * kScreenColumns; ++i) {
    ASSERT_EQ(after[i], before[i]) << "row " << i / 80 + 1 << " column " << i % 80 + 1;
  }
  EXPECT_EQ(textAt(page.console(), 25, 30, 51), "   CURSOR EDIT MODE   ");
  EXPECT_EQ(page.console().attributeAt(25, 33), 16 + 7);
}

// A port that, besides the script, can stay silent for a number of reads, so
// that the cursor loop runs idle passes; it keeps what each frame showed at
// one cell and how long each read was allowed to wait.
class WatchingPort : public ConsolePort {
 public:
  WatchingPort(FakeClock& clock, int row, int column) : clock_(clock), row_(row), column_(column) {}
  // An empty entry in the script stands for one read that brings no key.
  void idle(int reads) {
    for (int i = 0; i < reads; ++i) script_.push_back(std::nullopt);
  }
  void key(Keystroke k) { script_.push_back(k); }

  void present(const ScreenCells& cells) override {
    // Cells count from 0 along rows of 80, so (4, 4) is 3 * 80 + 3 = 243.
    const int watched = (row_ - 1) * kScreenColumns + (column_ - 1);
    frames.push_back(blinking_.index == watched ? blinking_.cell : cells[watched]);
    blinkings.push_back(blinking_);
  }
  bool blinksByItself() const override { return blinks; }
  void setBlinkingCell(const BlinkingCell& cell) override { blinking_ = cell; }
  bool readInput(int timeoutMs, std::deque<Keystroke>& keys) override {
    // A read that may not wait takes nothing from the script and is not recorded, so the tests can
    // count the entries in waits exactly.
    if (timeoutMs == 0) return false;
    waits.push_back(timeoutMs);
    // An exhausted script asks for a stop, without which a loop would go on waiting for a key.
    if (script_.empty()) {
      stopped_ = true;
      return false;
    }
    std::optional<Keystroke> next = script_.front();
    script_.pop_front();
    if (next) {
      keys.push_back(*next);
      clock_.advance(0.001);
    } else if (timeoutMs > 0) {
      // A silent read moves the fake clock by its full time limit, so the paced blink sees its
      // half period pass without a real delay.
      clock_.advance(timeoutMs / 1000.0);
    }
    return false;
  }
  void ringBell() override {}
  bool stopRequested() const override { return stopped_; }

  std::vector<Cell> frames;  // the watched cell as shown, the blinking cell over the model
  std::vector<BlinkingCell> blinkings;  // at each present
  std::vector<int> waits;
  bool blinks = false;

 private:
  BlinkingCell blinking_;
  FakeClock& clock_;
  int row_, column_;
  std::deque<std::optional<Keystroke>> script_;
  bool stopped_ = false;
};

// The fixture's page, watched at (4, 4), the cursor on its label there;
// `blinks`: the terminal blinks a cell by itself.
struct WatchedPage {
  // Sets the cursor state by hand to what enterCursorMode leaves behind, because these tests call
  // cursorKeyLoop directly. port.blinks is set before anything is drawn.
  explicit WatchedPage(bool blinks) {
    port.blinks = blinks;
    console.setColor(7, 1);
    console.clearScreen();
    drawCalendarPage(console, bills, kFirstDay, kToday);
    s.cursor = {4, 3.5f, '1', 7};
  }
  // The order of these members matters, as they are constructed in the order of declaration: the
  // port refers to the clock, the console is built on both, and the session on the console and the
  // bills.
  FakeClock clock;
  WatchingPort port{clock, 4, 4};
  TextConsole console{port, clock};
  BillTable bills = fixtureBills();
  EditSession s{console, bills, kToday};
};

TEST(CursorLoop, IdlePassesBlinkTheMarkerAtTheHalfPeriodAndKeepTheCell) {
  WatchedPage page(false);
  WatchingPort& port = page.port;
  TextConsole& console = page.console;
  EditSession& s = page.s;
  port.idle(6);  // three idle passes: each waits once without and once with the marker
  port.key(Keystroke{'A', 0});
  port.key(Keystroke{kEnterKey, 0});  // the name field waits with no time limit

  // Enter on the empty name field abandons the add, which returns CursorEntry and so ends the
  // loop.
  EXPECT_EQ(cursorKeyLoop(s), NextScreen::CursorEntry);

  const Cell own{'1', 16 + 7}, marker{4, 3 * 16 + 5};
  // Equal frames in a row are folded into one, because the screen may be presented several times
  // between changes. The last seven must then be own, marker, own, marker, own, marker, own: three
  // blinks that end with the cell restored.
  std::vector<Cell> blink;
  for (const Cell& f : port.frames) {
    if (blink.empty() || !(blink.back() == f)) blink.push_back(f);
  }
  ASSERT_GE(blink.size(), 7u);
  for (std::size_t i = blink.size() - 7; i < blink.size(); ++i) {
    EXPECT_EQ(blink[i], (blink.size() - 1 - i) % 2 == 0 ? own : marker) << "frame " << i;
  }
  EXPECT_EQ(console.charAt(4, 4), '1');
  EXPECT_EQ(console.attributeAt(4, 4), 16 + 7);
  // Six silent reads and the one that brings A make seven paced waits; the eighth belongs to the
  // name field.
  ASSERT_EQ(port.waits.size(), 8u);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(port.waits[i], kBlinkHalfPeriodMs) << "wait " << i;
  EXPECT_EQ(port.waits[7], kWaitForInput);  // the command's field waits for its key alone
}

// Where the terminal blinks by itself, the marker is handed to it as a
// blinking cell over the model and every wait has no time limit; the model
// holds the cell's own character, as with the paced blink.
TEST(CursorLoop, ATerminalThatBlinksShowsTheMarkerAndTheLoopSleeps) {
  WatchedPage page(true);
  WatchingPort& port = page.port;
  TextConsole& console = page.console;
  EditSession& s = page.s;
  const ScreenCells before = console.cells();
  // Silent reads must not change what is shown: the expected list has one blinking cell for each
  // spot, however many reads pass there.
  port.idle(3);  // reads that bring nothing (a resize, a click beside the screen)
  port.key(Keystroke{0, scan::kRight});
  port.idle(2);
  port.key(Keystroke{'A', 0});
  port.key(Keystroke{kEnterKey, 0});  // the name field

  EXPECT_EQ(cursorKeyLoop(s), NextScreen::CursorEntry);

  const Cell own{'1', 16 + 7}, blinkingMarker{4, 128 + 3 * 16 + 5};
  for (std::size_t i = 0; i < port.waits.size(); ++i) {
    EXPECT_EQ(port.waits[i], kWaitForInput) << "wait " << i;
  }
  const int first = 3 * kScreenColumns + 3, second = 3 * kScreenColumns + 8;  // (4, 4), (4, 9)
  std::vector<BlinkingCell> shown;
  for (const BlinkingCell& b : port.blinkings) {
    if (shown.empty() || !(shown.back() == b)) shown.push_back(b);
  }
  const std::vector<BlinkingCell> expected = {
      {first, blinkingMarker}, {second, blinkingMarker}, {}};  // none in the command's field
  EXPECT_EQ(shown, expected);
  ASSERT_GE(port.frames.size(), 2u);
  EXPECT_EQ(port.frames[0], blinkingMarker);
  EXPECT_EQ(port.frames.back(), own);  // the marker has moved on
  EXPECT_EQ(console.cells()[first], own);
  EXPECT_EQ(console.cells()[second], before[second]);
}

TEST(CursorLoop, ThousandsOfRoundTripsRunInOneLoop) {
  PageRig page;
  constexpr int kTrips = 5000;
  for (int i = 0; i < kTrips; ++i)
    page.port().press(keys::Right, keys::Right).type(i % 2 ? "Q" : "q");
  int titles = 0;
  NextScreen next = NextScreen::CursorEntry;
  while (true) {
    next = page.run(next);
    if (next == NextScreen::End) break;
    ++titles;
    next = NextScreen::CursorEntry;  // the title screen would draw the page again
  }
  EXPECT_EQ(titles, kTrips);
  EXPECT_EQ(page.session.cursor.cursorHalfColumn, 9.0f);
  EXPECT_EQ(page.beeps(), 0);
}

}  // namespace
}  // namespace duemark::test
