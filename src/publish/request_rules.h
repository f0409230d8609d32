#pragma once
// The rules of a conditional request to the server: which ETag may be sent
// back in an If-Match header, and whether an answer says the request was
// done.

#include <string>
#include <string_view>

#include "publish/http_client.h"

namespace duemark {

// A quoted string of printable ASCII (no quote inside), weak ("W/") or
// strong: the only ETag sent back. Any other (none, one with a line break
// that would end the header, a bare word) is never put into a request, so
// its resource is left as it is.
bool isSafeEtag(std::string_view etag);

struct RequestOutcome {
  bool done = false;  // 200, 201 or 204; a 207 whose every inner status is one
  long status = 0;    // the answer's; of a 207, the first inner status not done
  std::string text;   // that status as a terminal may show it, with a condition
                      // the server named: "412 Precondition Failed, no-uid-conflict"
};

// What the answer to a PUT or DELETE says. A 207 Multi-Status is read for
// the statuses it holds: with none, or none that can be read, the request
// was not done.
RequestOutcome outcomeOf(const HttpResponse& answer);

}  // namespace duemark
