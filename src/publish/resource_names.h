#pragma once
// The names of a calendar's resources: a UID as the last step of a URL's
// path, and the server's hrefs read back against the calendar's own path.

#include <optional>
#include <string>
#include <string_view>

namespace duemark {

// Every byte but the unreserved ones and "@" as %XX.
std::string percentEncoded(std::string_view text);
// %XX as its byte; a "%" not followed by two hex digits stays as it is.
std::string percentDecoded(std::string_view text);

// The decoded name of a member of the collection whose path (as the URL
// has it, encoded, ending in "/") is `collectionPath`; nothing when `href`
// (a path or a whole URL) is the collection itself, lies elsewhere or
// deeper.
std::optional<std::string> memberName(std::string_view href, std::string_view collectionPath);

// The UID of a resource named "<UID>.ics" whose UID ends in "@duemark";
// nothing for any other name.
std::optional<std::string> publishedUid(std::string_view name);

}  // namespace duemark
