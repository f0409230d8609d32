#pragma once
// Today by the system clock, which the full screen and the reports alike
// need inside the years the calendar can show.

#include <optional>

#include "dates/calendar_date.h"
#include "ports/clock.h"

namespace duemark {

// Today, or nothing once a message saying why is on standard error.
std::optional<CalendarDate> systemToday(Clock& clock);

}  // namespace duemark
