#include "publish/collection_url.h"

#include <curl/curl.h>

#include <memory>
#include <vector>

#include "console/count_text.h"
#include "publish/ascii_letters.h"
#include "publish/resource_names.h"
#include "system/web_address.h"

namespace duemark {

namespace {

// The default port of a scheme this program speaks, 0 for any other.
int defaultPort(std::string_view scheme) {
  if (equalIgnoringAsciiCase(scheme, "http")) return 80;
  if (equalIgnoringAsciiCase(scheme, "https")) return 443;
  return 0;
}

// A port of decimal digits, 1 to 65535; 0 for anything else.
int portNumber(std::string_view digits) { return parseCount(digits, 5, 65535).value_or(0); }

// The segments of an absolute path ("/a/b%2Fc/" -> "a", "b/c", ""), each
// decoded.
std::vector<std::string> decodedSegments(std::string_view path) {
  std::vector<std::string> segments;
  path.remove_prefix(1);
  for (;;) {
    const std::size_t slash = path.find('/');
    segments.push_back(percentDecoded(path.substr(0, slash)));
    if (slash == std::string_view::npos) return segments;
    path.remove_prefix(slash + 1);
  }
}

// The path of an href (an absolute path, or a whole URL whose scheme, host
// and port are the collection's); nothing for any other.
std::optional<std::string_view> pathOnServer(std::string_view href, const Collection& collection) {
  if (href.starts_with('/')) {
    if (href.starts_with("//")) return std::nullopt;  // another host, without a scheme
    return href;
  }
  const std::size_t scheme = href.find("://");
  if (scheme == std::string_view::npos ||
      !equalIgnoringAsciiCase(href.substr(0, scheme), collection.scheme))
    return std::nullopt;
  std::string_view rest = href.substr(scheme + 3);
  const std::size_t pathAt = rest.find_first_of("/?#");
  const std::string_view authority = rest.substr(0, pathAt);
  if (authority.find('@') != std::string_view::npos) return std::nullopt;
  // An IPv6 host is bracketed and holds colons of its own.
  std::size_t hostEnd = 0;
  if (authority.starts_with('[')) {
    hostEnd = authority.find(']');
    if (hostEnd == std::string_view::npos) return std::nullopt;
    ++hostEnd;
  }
  const std::size_t colon = authority.find(':', hostEnd);
  const std::string_view host = authority.substr(0, colon);
  const int port = colon == std::string_view::npos ? defaultPort(collection.scheme)
                                                   : portNumber(authority.substr(colon + 1));
  if (!equalIgnoringAsciiCase(host, collection.host) || port != collection.port)
    return std::nullopt;
  if (pathAt == std::string_view::npos || rest[pathAt] != '/') return std::nullopt;
  return rest.substr(pathAt);
}

}  // namespace

Collection collectionOf(const std::string& typed) {
  Collection collection;
  const std::unique_ptr<CURLU, void (*)(CURLU*)> url(curl_url(), curl_url_cleanup);
  const auto part = [&url](CURLUPart which, unsigned flags = 0) {
    char* text = nullptr;
    std::string value;
    if (curl_url_get(url.get(), which, &text, flags) == CURLUE_OK && text != nullptr) value = text;
    curl_free(text);
    return value;
  };
  if (!url || curl_url_set(url.get(), CURLUPART_URL, typed.c_str(), 0) != CURLUE_OK) {
    collection.usable = Result::failure("it is not a URL");
    return collection;
  }
  collection.scheme = part(CURLUPART_SCHEME);
  // The rule duemark's command line holds a URL to.
  if (!isWebAddress(typed)) {
    collection.usable = Result::failure("it is neither http:// nor https://");
  } else if (!part(CURLUPART_USER).empty() || !part(CURLUPART_PASSWORD).empty()) {
    collection.usable = Result::failure("a login belongs in ~/.netrc, never in the URL");
  } else if (!part(CURLUPART_QUERY).empty() || !part(CURLUPART_FRAGMENT).empty()) {
    collection.usable = Result::failure("a calendar's URL has no query or fragment");
  }
  if (!collection.usable.ok()) return collection;
  collection.host = part(CURLUPART_HOST);
  collection.port = portNumber(part(CURLUPART_PORT, CURLU_DEFAULT_PORT));
  collection.path = part(CURLUPART_PATH);
  if (collection.path.empty() || collection.path.back() != '/') {
    collection.path += '/';
    curl_url_set(url.get(), CURLUPART_PATH, collection.path.c_str(), 0);
  }
  collection.url = part(CURLUPART_URL);
  return collection;
}

std::optional<std::string> memberName(std::string_view href, const Collection& collection) {
  const std::optional<std::string_view> path = pathOnServer(href, collection);
  if (!path || path->find_first_of("?#") != std::string_view::npos) return std::nullopt;
  std::vector<std::string> own = decodedSegments(collection.path);
  own.pop_back();  // the empty one after the closing "/"
  const std::vector<std::string> segments = decodedSegments(*path);
  if (segments.size() != own.size() + 1) return std::nullopt;
  for (std::size_t i = 0; i < own.size(); ++i)
    if (segments[i] != own[i]) return std::nullopt;
  const std::string& name = segments.back();
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
    return std::nullopt;
  return name;
}

}  // namespace duemark
