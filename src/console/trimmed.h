#pragma once
// A text without the blanks around it, shared by the reports and the printer.

#include <string_view>

namespace duemark {

// `text` without the leading and trailing characters found in `blanks`.
inline std::string_view trimmed(std::string_view text, std::string_view blanks = " ") {
  // Loops of its own: find_first_not_of calls memchr for every character,
  // and a report trims a few short texts a bill.
  const auto isBlank = [blanks](char ch) {
    for (const char blank : blanks)
      if (ch == blank) return true;
    return false;
  };
  std::size_t first = 0, end = text.size();
  while (first < end && isBlank(text[first])) ++first;
  while (end > first && isBlank(text[end - 1])) --end;
  if (first == end) return {};
  return text.substr(first, end - first);
}

}  // namespace duemark
