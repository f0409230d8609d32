/*
 * Walks the unfolded lines once with a stack of open components, counts those of the wanted kind
 * at the second level, and collects UID and digest from directly inside them. An unmatched END
 * gives nothing at once; the other conditions are judged when the text has been read.
 */
#include "publish/server_component.h"

#include <vector>

#include "publish/ascii_letters.h"
#include "publish/calendar_resources.h"
#include "publish/ical_lines.h"

namespace duemark {

std::optional<SoleComponent> soleComponent(std::string_view calendarData,
                                           std::string_view component) {
  SoleComponent found;
  int components = 0, uids = 0;
  bool others = false;
  std::vector<std::string> open;  // the components begun and not yet ended
  for (const std::string& line : unfoldedLines(calendarData)) {
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    const std::string_view value = std::string_view(line).substr(colon + 1);
    std::string_view name = std::string_view(line).substr(0, colon);
    // Without a ";" find gives npos, and substr keeps the whole name.
    name = name.substr(0, name.find(';'));
    if (equalIgnoringAsciiCase(name, "BEGIN")) {
      if (open.empty()) {
        others |= !equalIgnoringAsciiCase(value, "VCALENDAR");
      } else if (open.size() == 1) {
        if (equalIgnoringAsciiCase(value, component)) {
          ++components;
        } else {
          others |= !equalIgnoringAsciiCase(value, "VTIMEZONE");
        }
      }
      open.emplace_back(value);
    } else if (equalIgnoringAsciiCase(name, "END")) {
      if (open.empty() || !equalIgnoringAsciiCase(open.back(), value)) return std::nullopt;
      open.pop_back();
    } else if (open.size() == 2 && equalIgnoringAsciiCase(open.back(), component)) {
      if (equalIgnoringAsciiCase(name, "UID")) {
        ++uids;
        found.uid = value;
      } else if (equalIgnoringAsciiCase(name, kDigestProperty) && found.digest.empty()) {
        found.digest = value;
      }
    }
  }
  if (!open.empty() || others || components != 1 || uids != 1) return std::nullopt;
  return found;
}

}  // namespace duemark
