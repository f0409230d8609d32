#pragma once
// iCalendar text as its content lines, as a server may hold it.

#include <string>
#include <string_view>
#include <vector>

namespace duemark {

// The lines of iCalendar text with folded lines joined (CRLF or LF, then
// a space or a tab, continues a line).
std::vector<std::string> unfoldedLines(std::string_view text);

}  // namespace duemark
