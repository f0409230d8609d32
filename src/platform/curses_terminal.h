#pragma once
// The real terminal on ncursesw: shows the screen model with code page 437
// glyphs and PC colours, decodes keys into character and scan codes, rings
// the bell, and puts the terminal back as it was on every way out.

#include <memory>

#include "console/console_port.h"

namespace duemark {

class CursesTerminal : public ConsolePort {
 public:
  CursesTerminal();  // takes over the terminal
  ~CursesTerminal() override;  // restores it (also safe to call restore() first)
  CursesTerminal(const CursesTerminal&) = delete;
  CursesTerminal& operator=(const CursesTerminal&) = delete;

  void present(const ScreenCells& cells) override;
  bool readInput(int timeoutMs, std::deque<Keystroke>& keys) override;
  void ringBell() override;
  bool stopRequested() const override;
  // Leaves curses: normal modes, cursor shown, the last screen left on view.
  void restore();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Flag-only handlers for SIGTERM, SIGHUP and SIGINT, installed before curses.
void installStopSignals();
// The signal that asked the run to stop, or 0.
int stopSignal();

}  // namespace duemark
