#include "dates/date_entry_field.h"

#include <algorithm>

#include "console/number_format.h"
#include "dates/date_parser.h"

namespace duemark {

namespace {

// Beep, label and ": ", blanks up to column 79, cursor after ": ", nothing
// typed. Also the restart after Backspace, an extended key or a refused date.
void startField(TextConsole& console, DateEntryField& field) {
  console.beep();
  console.moveTo(field.labelRow, field.labelColumn);
  console.write(field.fieldLabel);
  console.write(": ");
  const int firstBlank = static_cast<int>(field.fieldLabel.size()) + field.labelColumn;
  for (int k = firstBlank; k <= 77; ++k) console.write(" ");
  console.moveTo(field.labelRow, field.labelColumn + static_cast<int>(field.fieldLabel.size()) + 2);
  field.entryText.clear();
  field.dayFirstOrder = false;
}

// The characters that fit between the end of ": " and column 79, so that the
// echo never reaches column 80, where it would scroll the screen.
std::size_t roomInField(const DateEntryField& field) {
  const int typingColumn = field.labelColumn + static_cast<int>(field.fieldLabel.size()) + 2;
  return static_cast<std::size_t>(std::max(0, 80 - typingColumn));
}

}  // namespace

bool enterDate(TextConsole& console, DateEntryField& field, CalendarDate& workDate) {
  if (console.stopped()) return false;
  startField(console, field);
  while (true) {
    std::string key;
    while (key.empty()) {
      if (console.stopped()) return false;
      key = console.pollKey();
    }

    if (key.size() == 1 && key[0] == kEnterKey) {
      ParsedDate parsed = parseDate(field.entryText, field.dayFirstOrder);
      if (parsed.ok) {
        workDate = parsed.date;
        return true;
      }
      // The restart's label and blanks overwrite the message at once; the
      // user hears the beep and finds the field empty.
      console.moveTo(field.labelRow, field.labelColumn);
      console.write(parsed.message);
      startField(console, field);
      continue;
    }
    if (key.size() == 2 || key[0] == kBackspaceKey) {
      startField(console, field);
      continue;
    }
    if (compareText(key, " ") < 0 || compareText(key, "z") > 0 ||
        field.entryText.size() >= roomInField(field)) {
      console.beep();
      continue;
    }
    if (compareText(key, "a") >= 0) key[0] = static_cast<char>(key[0] - 32);
    if (key == ".") field.dayFirstOrder = true;
    console.write(key);
    field.entryText += key;
  }
}

}  // namespace duemark
