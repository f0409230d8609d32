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
  // The response's own status line ("HTTP/1.1 412 Precondition Failed"), as
  // the answer to a PUT or DELETE may hold it, and the precondition or
  // postcondition its error names ("no-uid-conflict"); "" when none.
  std::string status;
  std::string condition;
};

struct DavListing {
  Result read;  // why the text could not be read, when it could not
  std::vector<ListedResource> resources;
};

// The responses, with the properties that came with a 200 status; a
// property in a propstat of any other status is not taken.
DavListing readMultistatus(std::string_view xml);

}  // namespace duemark
