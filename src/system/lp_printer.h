#pragma once
// Printing through the system's spooler: `lp` run directly (no shell) with
// the lines on its standard input.
//
// A print never holds the program: it ends within the time limit, or at
// once when the stop descriptor becomes readable (a stop signal) or the
// break key is pressed. Either way, and after lp's own end too, every
// process it started is ended (see print_processes.h).

#include <chrono>

#include "ports/print_spooler.h"

namespace duemark {

class LpPrinter : public PrintSpooler {
 public:
  static constexpr std::chrono::milliseconds kTimeLimit{30'000};

  // `stopFd`: readable once the run must stop (stopSignalFd()), or -1.
  // `timeLimit`: the whole print, lp's exit included.
  // `keyboardFd`: readable when a key was typed (the terminal), or -1.
  explicit LpPrinter(int stopFd = -1, std::chrono::milliseconds timeLimit = kTimeLimit,
                     int keyboardFd = -1)
      : stopFd_(stopFd), timeLimit_(timeLimit), keyboardFd_(keyboardFd) {}

  Result print(std::string_view bytes, const std::function<bool()>& breakPressed) override;

 private:
  int stopFd_;
  std::chrono::milliseconds timeLimit_;
  int keyboardFd_;
};

}  // namespace duemark
