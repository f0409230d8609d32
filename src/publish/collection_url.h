#pragma once
// The calendar (or task list) a run writes into: its URL as typed, checked
// and made whole, and the server's hrefs compared with it as URLs, so that
// only a member of that collection is ever taken for one.

#include <optional>
#include <string>
#include <string_view>

#include "ports/result.h"

namespace duemark {

struct Collection {
  std::string url;     // scheme, host, port and path, the path ending in "/"
  std::string scheme;  // "http" or "https"
  std::string host;    // as typed (compared without regard to case)
  int port = 0;        // the scheme's own when none is typed
  std::string path;    // as the URL has it (percent-encoded), ending in "/"
  Result usable;       // why the typed URL names no collection to write to
};

// The collection a typed URL names: http:// or https:// (any case), no
// login (that is ~/.netrc's), no query or fragment.
Collection collectionOf(const std::string& typed);

// The decoded name of a member of `collection`: `href` (a path, or a whole
// URL of the same scheme, host and port) whose path has the collection's
// segments, each compared decoded ("%2F" is no slash), and one more. Nothing
// for the collection itself, anything elsewhere or deeper, a query, a
// login, a "." or ".." segment, or a name that decodes to hold a "/".
std::optional<std::string> memberName(std::string_view href, const Collection& collection);

}  // namespace duemark
