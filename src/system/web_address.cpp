#include "system/web_address.h"

#include <strings.h>

#include <algorithm>

namespace duemark {

namespace {

bool startsWithLetters(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         ::strncasecmp(text.data(), prefix.data(), prefix.size()) == 0;
}

}  // namespace

bool isWebAddress(std::string_view url) {
  return startsWithLetters(url, "http://") || startsWithLetters(url, "https://");
}

std::string withoutPassword(std::string_view url) {
  // Without a scheme the text may still be meant as one ("ann:pw@host/").
  const std::size_t scheme = url.find("://");
  const std::size_t start = scheme != std::string_view::npos ? scheme + 3
                            : url.starts_with("//")          ? 2
                                                             : 0;
  // The authority ends where the path, the query or the fragment begins; a
  // login is what comes before its last "@".
  const std::size_t end = std::min(url.find_first_of("/?#", start), url.size());
  const std::size_t at = url.substr(0, end).rfind('@');
  if (at == std::string_view::npos || at < start) return std::string(url);
  const std::size_t colon = url.substr(0, at).find(':', start);
  if (colon == std::string_view::npos) return std::string(url);
  return std::string(url.substr(0, colon + 1)) + "***" + std::string(url.substr(at));
}

}  // namespace duemark
