/*
 * Builds the text pieces of calendar entries: folded lines, escaped values, a bill's display name
 * and a check on UIDs. eventName tries the code as it stands and falls back to drawing its glyphs,
 * trimming them and escaping the result.
 */
#include "reports/ical_text.h"

#include <algorithm>

#include "console/trimmed.h"
#include "reports/bill_texts.h"

namespace duemark {

namespace {

bool needsEscape(char ch) { return ch == '\\' || ch == ';' || ch == ',' || ch == '\n'; }

}  // namespace

void appendFoldedLine(std::string& out, std::string_view line) {
  foldContentLine(line, [&out](std::string_view piece) { out += piece; });
}

void appendEscaped(std::string& out, std::string_view text) {
  if (std::none_of(text.begin(), text.end(), needsEscape)) {  // most name codes
    out += text;
    return;
  }
  for (const char ch : text) {
    switch (ch) {
      case '\\':
      case ';':
      case ',':
        out += '\\';
        out += ch;
        break;
      case '\n':
        out += "\\n";
        break;
      default:
        out += ch;
    }
  }
}

// The view returned points into `code` or into `name`, so both must outlive it, and reusing `name`
// for another bill changes an earlier result. A blank, a control byte, a byte from 0x7F up or a
// character needing an escape takes the slower path.
std::string_view eventName(std::string_view code, std::string& glyphs, std::string& name) {
  const std::string_view field = code.substr(0, 3);
  if (std::all_of(field.begin(), field.end(),
                  [](char ch) { return ch > ' ' && ch < 0x7F && !needsEscape(ch); }))
    return field;
  glyphs.clear();
  appendCellName(glyphs, code, true);
  name.clear();
  appendEscaped(name, trimmed(glyphs));
  return name;
}

bool isEventUid(std::string_view uid) {
  return !uid.empty() &&
         std::all_of(uid.begin(), uid.end(), [](char ch) { return ch > ' ' && ch < 0x7F; });
}

}  // namespace duemark
