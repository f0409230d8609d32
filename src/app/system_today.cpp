/*
 * Turns the clock's date text into a CalendarDate through the date parser; a refused date is
 * reported on standard error and leaves the caller with nothing.
 */
#include "app/system_today.h"

#include <cstdio>
#include <string>

#include "dates/date_parser.h"

namespace duemark {

std::optional<CalendarDate> systemToday(Clock& clock) {
  const std::string systemDate = clock.systemDate();
  const ParsedDate parsed = parseDate(systemDate, false);
  if (parsed.ok) return parsed.date;
  std::fprintf(stderr,
               "duemark: the system date %s is outside the years 1980 to 2079 that the calendar "
               "can show\n",
               systemDate.c_str());
  return std::nullopt;
}

}  // namespace duemark
