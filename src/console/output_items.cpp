#include "console/output_items.h"

#include "console/number_format.h"

namespace duemark {

namespace {

// An item that does not fit the room left starts a new line, unless the
// line is still empty: then it is written as it is and wraps.
void writeScreenItem(TextConsole& screen, std::string_view item) {
  const int roomLeft = kScreenColumns - screen.cursorColumn() + 1;
  if (static_cast<int>(item.size()) > roomLeft && screen.cursorColumn() != 1) screen.lineEnd();
  screen.write(item);
}

}  // namespace

void writeNumberItem(TextConsole& screen, float value) {
  writeScreenItem(screen, numberText(value) + " ");
}

void writeTextItem(TextConsole& screen, std::string_view text) { writeScreenItem(screen, text); }

void endLine(TextConsole& screen) { screen.lineEnd(); }

void writeNumberItem(std::string& out, float value) { appendNumberItem(out, value); }

void writeTextItem(std::string& out, std::string_view text) { out += text; }

void endLine(std::string& out) { out += "\r\n"; }

}  // namespace duemark
