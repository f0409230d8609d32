#pragma once
// Reading a date from text: the system date, what the user types into the
// date entry field, and a day cell's label read back from the screen.

#include <string>
#include <string_view>

#include "dates/calendar_date.h"

namespace duemark {

inline constexpr std::string_view kInvalidDate = "**invalid date**";
inline constexpr std::string_view kInvalidYear = "**invalid year** ";
inline constexpr std::string_view kInvalidMonth = "**invalid month**";
inline constexpr std::string_view kInvalidDay = "**invalid day**  ";

struct ParsedDate {
  bool ok = false;
  CalendarDate date;         // valid when ok
  std::string_view message;  // one of the four messages when not ok
};

// dayFirstOrder: a date of three numbers reads as day, month, year.
ParsedDate parseDate(std::string_view entryText, bool dayFirstOrder);

// A whole text read as the date entry field reads it when it is typed and
// Enter pressed: any character from the space to "z" (other keys the field
// refuses, so the text is refused), and a "." anywhere for day first.
ParsedDate parseFieldDate(std::string_view text);

}  // namespace duemark
