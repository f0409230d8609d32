#pragma once
// The export's text as the calendar's resources, one event each, and what
// the publisher needs to know of a resource the server holds.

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

// What a resource from the server says of itself: the UIDs of its events
// and the digest of the first event that has one ("" if none).
struct ServerEvent {
  std::vector<std::string> uids;
  std::string digest;
};
ServerEvent readServerEvent(std::string_view calendarData);

}  // namespace duemark
