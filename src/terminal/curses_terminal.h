#pragma once
// The real terminal on ncursesw: shows the screen model with code page 437
// glyphs and PC colours, decodes keys into character and scan codes, rings
// the bell, and puts the terminal back as it was on every way out.
//
// - The terminal is read raw: Ctrl-C arrives as code 3, Ctrl-\ is the break
//   key, Ctrl-Z is an ordinary key (code 26); a SIGTSTP from outside is left
//   to curses.
// - The program draws on the normal screen, not the alternate one, so that
//   its last screen stays on view after the exit; the shell's prompt comes
//   on the line below the last row with text.
// - A window of 80x24 shows rows 2 to 25 (see terminal_size.h). A smaller
//   one shows a message instead, refuses keys with the bell, and the whole
//   last screen comes back once the window is large enough.
// - Without colours the colours' roles are shown with attributes.
// - The cursor marker is the terminal's own cursor where the terminal can
//   show one (see curses_screen.h); its shape and colour go back on every
//   way out, with the modes.
// - A stop (see system/stop_signals.h) ends the drawing at once, also a write that
//   a terminal which has stopped reading holds, and the restore after it
//   never waits for the terminal.
// - open() takes the terminal over, or says why it cannot when there is no
//   terminal, or its type is unknown or cannot show the screen, before
//   anything is sent to it.

#include <memory>

#include "ports/console_port.h"
#include "ports/result.h"
#include "system/stop_signals.h"  // the stop that readInput and stopRequested see

namespace duemark {

class CursesTerminal : public ConsolePort {
 public:
  CursesTerminal();            // leaves the terminal alone until open()
  ~CursesTerminal() override;  // restores it (also safe to call restore() first)
  CursesTerminal(const CursesTerminal&) = delete;
  CursesTerminal& operator=(const CursesTerminal&) = delete;

  // Takes over the terminal; until then nothing is drawn or read.
  Result open();

  void present(const ScreenCells& cells) override;
  bool readInput(int timeoutMs, std::deque<Keystroke>& keys) override;
  void ringBell() override;
  bool stopRequested() const override;
  bool blinksByItself() const override;
  void setBlinkingCell(const BlinkingCell& blinking) override;
  // Leaves curses: normal modes, cursor shown, the last screen left on view.
  // Idempotent. std::exit, std::terminate and crashes restore as well.
  void restore();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace duemark
