#pragma once
// Time as the program sees it: the real clock and the tests' fixed one each
// provide it.

#include <string>

namespace duemark {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual double seconds() = 0;  // monotonic
  virtual void sleepSeconds(double seconds) = 0;
  virtual std::string systemDate() = 0;  // "MM-DD-YYYY"
};

}  // namespace duemark
