#pragma once
// The items the program writes to the screen, the printer and the data file.
// The screen wraps at its edge; the byte outputs have no width and end their
// lines with CR LF.

#include <string>

#include "console/text_console.h"

namespace duemark {

// numberText followed by one space; on the screen a line end first when the
// item does not fit the room left (it always fits an empty line).
void writeNumberItem(TextConsole& screen, float value);

void writeNumberItem(std::string& out, float value);
void endLine(std::string& out);  // CR LF

}  // namespace duemark
