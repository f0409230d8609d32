#pragma once

#include "ports/clock.h"

namespace duemark {

class SystemClock : public Clock {
 public:
  double seconds() override;
  void sleepSeconds(double seconds) override;
  std::string systemDate() override;  // local date, "MM-DD-YYYY"
  std::string utcStamp();             // "YYYYMMDDTHHMMSSZ", as iCalendar writes UTC
};

}  // namespace duemark
