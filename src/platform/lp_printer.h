#pragma once
// Printing through the system's spooler: `lp` run directly (no shell) with
// the lines on its standard input.

#include "platform/ports.h"

namespace duemark {

class LpPrinter : public PrintSpooler {
 public:
  std::string print(std::string_view bytes) override;
};

}  // namespace duemark
