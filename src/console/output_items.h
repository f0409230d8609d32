#pragma once
// The items the program writes to the screen, the printer and the data file.
// The screen wraps at its edge; the byte outputs have no width and end their
// lines with CR LF.

#include <string>
#include <string_view>

#include "console/text_console.h"

namespace duemark {

// numberText followed by one space; on the screen a line end first when the
// item does not fit the room left and the cursor is not in column 1.
void writeNumberItem(TextConsole& screen, float value);
void writeTextItem(TextConsole& screen, std::string_view text);
void endLine(TextConsole& screen);

void writeNumberItem(std::string& out, float value);
void writeTextItem(std::string& out, std::string_view text);
void endLine(std::string& out);  // CR LF

}  // namespace duemark
