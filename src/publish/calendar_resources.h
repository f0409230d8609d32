#pragma once
// The export's text as the calendar's resources, one event each, and what
// the publisher needs to know of a resource the server holds.

#include <optional>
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

// The one component of the kind asked for ("VEVENT", "VTODO") that a
// resource from the server holds, with its UID and its digest ("" if none):
// nothing unless the text is whole (every BEGIN ended), holds that
// component once, with one UID, and no other component beside it but a
// VTIMEZONE. A recurring event's exceptions are more components of one UID.
struct SoleComponent {
  std::string uid;
  std::string digest;
};
std::optional<SoleComponent> soleComponent(std::string_view calendarData,
                                           std::string_view component);

}  // namespace duemark
