#pragma once
// Printing through the system's spooler: `lp` run directly (no shell) with
// the lines on its standard input.
//
// A print never holds the program: it ends within the time limit, or at
// once when the stop descriptor becomes readable (a stop signal); either way
// lp's whole process group is ended and lp is reaped.

#include <chrono>

#include "platform/ports.h"

namespace duemark {

class LpPrinter : public PrintSpooler {
 public:
  static constexpr std::chrono::milliseconds kTimeLimit{30'000};

  // `stopFd`: readable once the run must stop (stopSignalFd()), or -1.
  // `timeLimit`: the whole print, lp's exit included.
  explicit LpPrinter(int stopFd = -1, std::chrono::milliseconds timeLimit = kTimeLimit)
      : stopFd_(stopFd), timeLimit_(timeLimit) {}

  std::string print(std::string_view bytes) override;

 private:
  int stopFd_;
  std::chrono::milliseconds timeLimit_;
};

}  // namespace duemark
