#pragma once
// The headless harness: the real TextConsole over a scripted key source and
// a fixed clock, and helpers that read the screen back.

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "console/text_console.h"
#include "ports/clock.h"
#include "ports/console_port.h"

namespace duemark::test {

class FakeClock : public Clock {
 public:
  explicit FakeClock(std::string date = "03-05-1985") : date_(std::move(date)) {}
  double seconds() override { return now_; }
  void sleepSeconds(double s) override { now_ += s; }
  std::string systemDate() override { return date_; }
  void advance(double s) { now_ += s; }

 private:
  double now_ = 1000.0;
  std::string date_;
};

// A key in a script: an ordinary character, an extended key, or the break key.
// Keys arrive while the program waits for input; one marked whileBusy arrives
// even when the program only glances at the keyboard (typed while it drew).
struct ScriptKey {
  Keystroke key;
  bool isBreak = false;
  bool whileBusy = false;
};

namespace keys {
inline ScriptKey ext(std::uint8_t scan) { return {Keystroke{0, scan}, false}; }
inline const ScriptKey Up = ext(72), Down = ext(80), Left = ext(75), Right = ext(77),
                       Home = ext(71), PgUp = ext(73), PgDn = ext(81), End = ext(79), F1 = ext(59),
                       Del = ext(83);
inline const ScriptKey Enter{Keystroke{13, 0}, false};
inline const ScriptKey Backspace{Keystroke{8, 0}, false};
inline const ScriptKey Escape{Keystroke{27, 0}, false};
inline const ScriptKey Break{Keystroke{}, true};
// Mouse events as the terminal reports them, at a screen cell.
inline ScriptKey mouse(MouseAction action, int row, int column) {
  return {
      Keystroke{0, 0, {action, static_cast<std::uint8_t>(row), static_cast<std::uint8_t>(column)}}};
}
inline ScriptKey click(int row, int column) { return mouse(MouseAction::Click, row, column); }
inline const ScriptKey WheelBack = mouse(MouseAction::WheelBack, 10, 40),
                       WheelForward = mouse(MouseAction::WheelForward, 10, 40);
inline const ScriptKey BreakWhileBusy{Keystroke{}, true, true};
}  // namespace keys

// Hands out the script one keystroke per read. Once the script is spent and
// the program waits for a key, stopRequested turns true and the run unwinds.
class ScriptedPort : public ConsolePort {
 public:
  explicit ScriptedPort(FakeClock& clock) : clock_(clock) {}

  ScriptedPort& type(std::string_view text);  // each character one key
  ScriptedPort& press(const ScriptKey& key);
  template <typename... K>
  ScriptedPort& press(const ScriptKey& first, const K&... rest) {
    press(first);
    (press(rest), ...);
    return *this;
  }

  void present(const ScreenCells& cells) override;
  bool readInput(int timeoutMs, std::deque<Keystroke>& keys) override;
  void ringBell() override { bellTimes.push_back(clock_.seconds()); }
  bool stopRequested() const override { return exhausted_; }
  bool blinksByItself() const override { return blinks; }
  void setBlinkingCell(const BlinkingCell& cell) override { blinking = cell; }

  std::size_t pending() const { return script_.size(); }
  void rearm() { exhausted_ = false; }  // lets a test script more keys

  std::vector<double> bellTimes;
  int presents = 0;
  bool blinks = false;    // a terminal that blinks a cell by itself
  BlinkingCell blinking;  // the one it was last told of

 private:
  FakeClock& clock_;
  std::deque<ScriptKey> script_;
  bool exhausted_ = false;
};

// The text of a row (80 characters, codes as bytes).
std::string rowText(const TextConsole& console, int row);
// Columns first..last of a row.
std::string textAt(const TextConsole& console, int row, int first, int last);
// The foreground colour of a cell (attribute modulo 16).
int foregroundAt(const TextConsole& console, int row, int column);
// The whole screen as 25 lines of text, code page 437 shown as UTF-8.
std::string screenText(const TextConsole& console);
// The whole screen as 25 lines of attribute letters (see attributeLetter).
std::string colorMap(const TextConsole& console);
// One character per attribute for colour maps: the foreground as a hex digit
// on background 1, blink as lower case g..v, anything else as '?'.
char attributeLetter(std::uint8_t attribute);

// Compares with a golden file in tests/data; DUEMARK_UPDATE_GOLDEN=1 rewrites it.
void expectGolden(const std::string& actual, const std::string& goldenName);

// A complete headless console with its clock and script.
struct Rig {
  explicit Rig(std::string date = "03-05-1985") : clock(std::move(date)), port(clock) {}
  FakeClock clock;
  ScriptedPort port;
  TextConsole console{port, clock};
};

}  // namespace duemark::test
