#pragma once
// The one-line field in which the user types a date. It returns only with a
// date that the parser accepts (or when the run is stopping).

#include <string>
#include <string_view>

#include "console/text_console.h"
#include "dates/calendar_date.h"
#include "dates/date_parser.h"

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

// A whole text read as the field reads it when it is typed and Enter
// pressed: any character from the space to "z" (other keys the field
// refuses, so the text is refused), and a "." anywhere for day first.
ParsedDate parseFieldDate(std::string_view text);

}  // namespace duemark
