#pragma once
// The one-line field in which the user types a date. It returns only with a
// date that the parser accepts (or when the run is stopping).

#include <string>

#include "console/text_console.h"
#include "dates/calendar_date.h"

namespace duemark {

struct DateEntryField {
  std::string fieldLabel;  // written before ": "
  int labelRow = 24;
  int labelColumn = 1;
  std::string entryText;  // typed so far, letters raised to capitals
  bool dayFirstOrder = false;
};

// Types in the console's current colour. True with the date in `workDate`;
// false only when the console is stopping.
bool enterDate(TextConsole& console, DateEntryField& field, CalendarDate& workDate);

}  // namespace duemark
