#pragma once
// A text without the blanks around it, shared by the reports and the printer.

#include <string_view>

namespace duemark {

// `text` without the leading and trailing characters found in `blanks`.
inline std::string_view trimmed(std::string_view text, std::string_view blanks = " ") {
  const auto first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

}  // namespace duemark
