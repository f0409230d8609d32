#pragma once
// A calendar server's URL as the command line takes it and as messages
// show it.

#include <string>
#include <string_view>

namespace duemark {

// Whether `url` begins with "http://" or "https://", the scheme in any case
// of its letters (schemes are compared so).
bool isWebAddress(std::string_view url);

// `url` with the password of a login in it shown as "***"
// ("https://ann:***@host/cal/"), for every message that repeats a URL.
std::string withoutPassword(std::string_view url);

}  // namespace duemark
