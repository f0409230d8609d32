#include "editing/date_entry_field.h"

#include <algorithm>
#include <string_view>

#include "console/number_format.h"
#include "dates/date_parser.h"

namespace duemark {

namespace {

// Where typing starts: right after the label's ": ".
int typingColumn(const DateEntryField& field) {
  return field.labelColumn + static_cast<int>(field.fieldLabel.size()) + 2;
}

// Beep, label and ": ", blanks up to column 79, cursor after ": ", nothing
// typed. Also the restart after Backspace, an extended key or a refused date.
void startField(TextConsole& console, DateEntryField& field) {
  console.beep();
  console.moveTo(field.labelRow, field.labelColumn);
  console.write(field.fieldLabel);
  console.write(": ");
  const int firstBlank = static_cast<int>(field.fieldLabel.size()) + field.labelColumn;
  for (int k = firstBlank; k <= 77; ++k) console.write(" ");
  console.moveTo(field.labelRow, typingColumn(field));
  field.entryText.clear();
  field.dayFirstOrder = false;
}

// The columns from the end of ": " to column 79: the echo never reaches
// column 80, where it would scroll the screen.
std::size_t roomInField(const DateEntryField& field) {
  return static_cast<std::size_t>(std::max(0, 80 - typingColumn(field)));
}

// The key just added to the text, at the cursor; a text longer than the
// room shows its end, scrolled along, so any length is taken.
void echo(TextConsole& console, const DateEntryField& field, const std::string& key) {
  const std::size_t room = roomInField(field);
  const std::string& text = field.entryText;
  if (text.size() <= room) {
    console.write(key);
  } else if (room > 0) {
    console.moveTo(field.labelRow, typingColumn(field));
    console.write(std::string_view(text).substr(text.size() - room));
  }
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
    if (compareText(key, " ") < 0 || compareText(key, "z") > 0) {
      console.beep();
      continue;
    }
    if (compareText(key, "a") >= 0) key[0] = static_cast<char>(key[0] - 32);
    if (key == ".") field.dayFirstOrder = true;
    field.entryText += key;
    echo(console, field, key);
  }
}

}  // namespace duemark
