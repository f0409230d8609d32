#pragma once
// The printer as the program sees it, so that tests can hand it a fake.

#include <functional>
#include <string_view>

#include "ports/result.h"

namespace duemark {

class PrintSpooler {
 public:
  virtual ~PrintSpooler() = default;
  // Ok, or why the lines were not printed. `breakPressed` (when set) is
  // asked at the start and whenever a key arrives while the print waits; it
  // keeps the keys for later and says whether the break key was among them,
  // which stops the print at once.
  virtual Result print(std::string_view bytes, const std::function<bool()>& breakPressed) = 0;
};

}  // namespace duemark
