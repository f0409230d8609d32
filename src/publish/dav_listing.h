#pragma once
// A WebDAV multistatus answer (RFC 4918, with the CalDAV calendar-data of
// RFC 4791), read with a real XML parser and its namespaces.

#include <string>
#include <string_view>
#include <vector>

#include "ports/result.h"

namespace duemark {

struct ListedResource {
  std::string href;          // as the server wrote it (percent-encoded)
  std::string etag;          // as given, quotes and all
  std::string calendarData;  // the resource's text, when the server sent it
};

struct DavListing {
  Result read;  // why the text could not be read, when it could not
  std::vector<ListedResource> resources;
};

// The responses whose properties came with a 200 status; a property in a
// propstat of any other status is not taken.
DavListing readMultistatus(std::string_view xml);

}  // namespace duemark
