#pragma once
// What the text console needs from the outside world. The real terminal and
// the test harness each provide one; nothing in the console knows which.

#include <array>
#include <cstdint>
#include <deque>
#include <string>

namespace duemark {

struct Cell {
  std::uint8_t code = 32;       // code page 437
  std::uint8_t attribute = 7;   // bits 0-3 foreground, 4-6 background, 7 blink
  bool operator==(const Cell&) const = default;
};

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenColumns = 80;
using ScreenCells = std::array<Cell, kScreenRows * kScreenColumns>;

// One keystroke: an ordinary key has its character code and scan 0; an
// extended key has code 0 and its scan code.
struct Keystroke {
  std::uint8_t code = 0;
  std::uint8_t scan = 0;
};

class ConsolePort {
 public:
  virtual ~ConsolePort() = default;
  // Brings the shown screen up to date with the model.
  virtual void present(const ScreenCells& cells) = 0;
  // Waits up to timeoutMs (0: not at all) for input and appends what arrived
  // to `keys`. Returns true when the break key was pressed.
  virtual bool readInput(int timeoutMs, std::deque<Keystroke>& keys) = 0;
  virtual void ringBell() = 0;
  // True once the run must end from outside: a signal, or a script run dry.
  virtual bool stopRequested() const = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual double seconds() = 0;  // monotonic
  virtual void sleepSeconds(double seconds) = 0;
  virtual std::string systemDate() = 0;  // "MM-DD-YYYY"
};

}  // namespace duemark
