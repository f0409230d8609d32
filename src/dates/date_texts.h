#pragma once
// A date as the files and reports beside the calendar write it.

#include <optional>
#include <string>
#include <string_view>

#include "dates/calendar_date.h"

namespace duemark {

void appendIsoDate(std::string& out, const CalendarDate& date);  // "1985-03-01"
// The same ten characters in place, for a report that writes many.
struct IsoDateText {
  explicit IsoDateText(const CalendarDate& date);
  operator std::string_view() const { return {text, sizeof text}; }
  char text[10];
};
void appendCompactDate(std::string& out, const CalendarDate& date);  // "19850301"
// Exactly "YYYY-MM-DD" naming a real date in 1980-2079, else nullopt.
std::optional<CalendarDate> parseIsoDate(std::string_view text);

}  // namespace duemark
