#pragma once
// The 25x80 screen model, the key queue, the break flag and the beep. The
// model is the truth: every cell keeps the code and attribute last written,
// and the editing modes read them back.

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "ports/clock.h"
#include "ports/console_port.h"

namespace duemark {

inline constexpr char kEnterKey = 13;
inline constexpr char kBackspaceKey = 8;
inline constexpr char kBreakCode = 3;

// Scan codes of the extended keys the program acts on.
namespace scan {
inline constexpr std::uint8_t kUp = 72, kDown = 80, kLeft = 75, kRight = 77, kHome = 71, kPgUp = 73,
                              kPgDn = 81, kEnd = 79;
}

enum class EndReason { None, Break, Signal };

// How many characters a row holds from `column` up to column 79. Rows 24
// and 25 never reach column 80, where a character scrolls the screen.
constexpr std::size_t roomFrom(int column) {
  return column < kScreenColumns ? static_cast<std::size_t>(kScreenColumns - column) : 0;
}

class TextConsole {
 public:
  TextConsole(ConsolePort& port, Clock& clock);

  void clearScreen();
  void moveTo(int row, int column);
  void setColor(int foreground);
  void setColor(int foreground, int background);
  std::uint8_t currentAttribute() const { return attribute_; }

  void write(std::string_view text);
  void writeLine(std::string_view text = {});
  void lineEnd();
  void tabTo(int column);
  // Columns 1-79 of `row` blank in the colour set, the cursor at its start.
  void blankRow(int row);
  // As much of `text` as fits from the cursor up to column 79: a message,
  // which may be longer than its row, said on that row alone.
  void writeFitted(std::string_view text);

  std::uint8_t charAt(int row, int column) const;
  std::uint8_t attributeAt(int row, int column) const;
  int cursorRow() const { return row_; }
  int cursorColumn() const { return column_; }

  // "" when no key is waiting; one character; or NUL plus the scan code.
  // Mouse events are passed over: a routine that does not ask for them
  // never sees one.
  std::string pollKey();
  // The same, for a routine that takes the mouse too: a mouse event that
  // comes before the next key is handed over in `mouse` (action None
  // otherwise) and the key text is then "".
  std::string pollKey(MouseEvent& mouse);
  // One character (NUL for an extended key); "" only once the run is
  // stopping. Mouse events are passed over.
  std::string waitKey();
  void beep();
  // Takes in the keys that have arrived, without waiting (they stay queued),
  // and says whether the break key was pressed: for work that waits outside
  // the console, a print.
  bool breakPending();

  // Whether the terminal blinks the marker by itself (see ConsolePort).
  bool terminalBlinks() const { return port_.blinksByItself(); }
  // From the next present on, the terminal shows the marker blinking at
  // row, column (its cursor there, or `cell` in place of the model's cell);
  // row 0: nothing there.
  void showBlinking(int row, int column, Cell cell);
  void hideBlinking() { showBlinking(0, 0, {}); }

  // Shows the model now (for a transient state such as the cursor marker).
  void present();
  // Shows the model and keeps it on view up to `ms`, or until a key arrives.
  void holdFrame(int ms);
  // How long pollKey may block in the kernel when no key is waiting
  // (kWaitForInput: until one comes).
  void setPollSliceMs(int ms) { pollSliceMs_ = ms; }

  // The run is ending (break stop or an outside stop): every wait returns at
  // once and the screen keeps what it showed.
  bool stopped() const { return endReason_ != EndReason::None || port_.stopRequested(); }
  EndReason endReason() const;

  const ScreenCells& cells() const { return cells_; }

 private:
  Cell& cell(int row, int column) { return cells_[(row - 1) * kScreenColumns + (column - 1)]; }
  const Cell& cell(int row, int column) const {
    return cells_[(row - 1) * kScreenColumns + (column - 1)];
  }
  void pump(int timeoutMs);
  void dropMouseEvents();
  std::string takeKey(MouseEvent* mouse);
  void scrollUp();

  ConsolePort& port_;
  Clock& clock_;
  ScreenCells cells_{};
  int row_ = 1, column_ = 1;
  int foreground_ = 7, background_ = 0;
  std::uint8_t attribute_ = 7;
  std::deque<Keystroke> queue_;
  bool breakFlag_ = false;
  double toneEnd_ = -1.0;
  int pollSliceMs_ = kWaitForInput;
  bool dirty_ = true;
  BlinkingCell blinking_;
  EndReason endReason_ = EndReason::None;
};

}  // namespace duemark
