#pragma once
// The export's text as the calendar's resources, one event each.

#include <string>
#include <string_view>
#include <vector>

namespace duemark {

// The property that carries an event's digest: what the event says without
// its DTSTAMP, which changes at every export. The server may store the
// event re-serialized, so this, not its bytes, tells whether it changed.
inline constexpr std::string_view kDigestProperty = "X-DUEMARK-DIGEST";

struct CalendarResource {
  std::string uid;
  std::string digest;
  std::string text;  // a VCALENDAR with the export's header and one VEVENT
};

// Each VEVENT of the export (its own output: BEGIN:VEVENT and END:VEVENT
// lines, CRLF) in a calendar of its own, with the digest added.
std::vector<CalendarResource> splitExport(std::string_view exportText);

}  // namespace duemark
