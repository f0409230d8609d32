#pragma once
// Which of a collection's resources this program made, and so may change or
// delete: every other one is left as it is, whatever it holds.

#include <optional>
#include <string_view>

#include "publish/calendar_resources.h"
#include "publish/server_component.h"

namespace duemark {

// The component of a resource of ours: one named "<UID>.ics" (decoded) after
// the UID, ending in "@duemark", of the one `component` ("VEVENT" or
// "VTODO") it holds, which carries the digest property. Nothing for any
// other resource.
std::optional<SoleComponent> ownComponent(std::string_view name, std::string_view calendarData,
                                          std::string_view component);

}  // namespace duemark
