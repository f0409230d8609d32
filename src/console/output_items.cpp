/*
 * Writes numbers as items ending in a space, kept whole at the screen's edge.
 */
#include "console/output_items.h"

#include "console/number_format.h"

namespace duemark {

void writeNumberItem(TextConsole& screen, float value) {
  const std::string item = numberText(value) + " ";
  // Columns count from 1: at column 78 three cells are left, so " 12 " wraps.
  const int roomLeft = kScreenColumns - screen.cursorColumn() + 1;
  if (static_cast<int>(item.size()) > roomLeft) screen.lineEnd();
  screen.write(item);
}

void writeNumberItem(std::string& out, float value) { appendNumberItem(out, value); }

void endLine(std::string& out) { out += "\r\n"; }

}  // namespace duemark
