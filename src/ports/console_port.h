#pragma once
// What the text console needs from the outside world. The real terminal and
// the test harness each provide one; nothing in the console knows which.

#include <array>
#include <cstdint>
#include <deque>

namespace duemark {

struct Cell {
  std::uint8_t code = 32;      // code page 437
  std::uint8_t attribute = 7;  // bits 0-3 foreground, 4-6 background, 7 blink
  bool operator==(const Cell&) const = default;
};

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenColumns = 80;
using ScreenCells = std::array<Cell, kScreenRows * kScreenColumns>;

// What the mouse did: a press of the left button on a cell, or a turn of
// the wheel (back: towards the top of a page, forward: towards its end).
enum class MouseAction : std::uint8_t { None, Click, WheelBack, WheelForward };

struct MouseEvent {
  MouseAction action = MouseAction::None;
  std::uint8_t row = 0, column = 0;  // the screen cell, 1-based
};

// One keystroke: an ordinary key has its character code and scan 0; an
// extended key has code 0 and its scan code. A mouse event travels in the
// same queue, so it keeps its place among the keys, with code and scan 0;
// only the routines that ask for mouse events ever see it.
struct Keystroke {
  std::uint8_t code = 0;
  std::uint8_t scan = 0;
  MouseEvent mouse{};
  bool isMouse() const { return mouse.action != MouseAction::None; }
};

// A wait with no time limit: a prompt with nothing on the screen to animate
// sleeps until a key, a change of the window's size or a stop.
inline constexpr int kWaitForInput = -1;

// The cursor marker while the program waits, blinking by the terminal's own
// means: the terminal's cursor on the cell, which shows the model's own
// character, or where the terminal cannot show its cursor, `cell` in place
// of the model's.
struct BlinkingCell {
  int index = -1;  // into ScreenCells; -1: none
  Cell cell{};
  bool operator==(const BlinkingCell&) const = default;
};

class ConsolePort {
 public:
  virtual ~ConsolePort() = default;
  // Brings the shown screen up to date with the model.
  virtual void present(const ScreenCells& cells) = 0;
  // Waits up to timeoutMs (0: not at all; kWaitForInput: until something
  // arrives or the run must stop) for input and appends what arrived to
  // `keys`. It may return early with nothing. True when the break key was
  // pressed.
  virtual bool readInput(int timeoutMs, std::deque<Keystroke>& keys) = 0;
  virtual void ringBell() = 0;
  // True when the terminal blinks the marker by itself (its cursor, or its
  // blink attribute), so that a blinking marker costs no wakeups; otherwise
  // the caller paces its own blink.
  virtual bool blinksByItself() const { return false; }
  // Where it does: from the next present on, the marker is on view at
  // `blinking` (the model keeps what it holds).
  virtual void setBlinkingCell(const BlinkingCell& blinking) { (void)blinking; }
  // True once the run must end from outside: a signal, or a script run dry.
  virtual bool stopRequested() const = 0;
};

}  // namespace duemark
