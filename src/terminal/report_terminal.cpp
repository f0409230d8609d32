/*
 * Finds out from the environment whether output may be UTF-8 and coloured, and turns PC colours
 * into escape sequences.
 */
#include "terminal/report_terminal.h"

#include <langinfo.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <cstring>

#include "terminal/terminal_mapping.h"
#include "terminal/terminfo.h"

namespace duemark {

bool isUtf8Locale() {
  std::setlocale(LC_CTYPE, "");
  return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
}

bool standardOutputWantsColor() {
  return isatty(STDOUT_FILENO) == 1 && !colorsRefused(std::getenv("NO_COLOR")) &&
         describedColors(STDOUT_FILENO) >= 8;
}

// PC colour 4 becomes ESC[31m; so does 12, as its intensity bit is dropped.
std::string foregroundSequence(int pcColor) {
  return "\x1b[3" + std::to_string(terminalColorOf(pcColor)) + "m";
}

}  // namespace duemark
