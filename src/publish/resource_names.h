#pragma once
// The names of a calendar's resources: a UID as the last step of a URL's
// path, percent-encoded, and read back.

#include <optional>
#include <string>
#include <string_view>

namespace duemark {

// Every byte but the unreserved ones and "@" as %XX.
std::string percentEncoded(std::string_view text);
// %XX as its byte; a "%" not followed by two hex digits stays as it is.
std::string percentDecoded(std::string_view text);

// The UID of a resource named "<UID>.ics" whose UID ends in "@duemark";
// nothing for any other name.
std::optional<std::string> publishedUid(std::string_view name);

}  // namespace duemark
