#pragma once
// What the publisher needs to know of a resource the server holds.

#include <optional>
#include <string>
#include <string_view>

namespace duemark {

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
