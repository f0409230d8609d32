#pragma once
// Names in HTTP headers and iCalendar properties are compared without
// regard to the case of their ASCII letters.

#include <string_view>

namespace duemark {

inline bool equalIgnoringAsciiCase(std::string_view a, std::string_view b) {
  const auto lower = [](char ch) { return ch >= 'A' && ch <= 'Z' ? char(ch - 'A' + 'a') : ch; };
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

}  // namespace duemark
