#pragma once
// The text of a day cell's date label, " 5 MAR'85" or " 15 MAR'85". The page,
// today's box and the search for a date on the page all use this one text.

#include <string>

#include "dates/calendar_date.h"

namespace duemark {

// Dates outside 1980-2079 get a year text that reads back as no date.
std::string dateLabel(const CalendarDate& date);

}  // namespace duemark
