#pragma once
// What a publish does: the export's events against what the calendar
// holds. Only a resource of ours (see resource_ownership.h) is ever changed
// or deleted, and only when its ETag may be sent back.

#include <string>
#include <vector>

#include "publish/calendar_resources.h"
#include "publish/collection_url.h"
#include "publish/dav_listing.h"

namespace duemark {

struct PublishStep {
  enum class Kind { Create, Replace, Delete } kind;
  std::string uid;
  std::string etag;                         // Replace, Delete: If-Match
  const CalendarResource* event = nullptr;  // Create, Replace
};

// A resource left as it is, to be named.
struct LeftAlone {
  enum class Why { NotOurs, UnsafeEtag } why;
  std::string name;  // decoded, "<UID>.ics"
  std::string etag;  // UnsafeEtag: as the server gave it
  bool wanted;       // the export needed it changed (or its name): a failure
};

struct PublishPlan {
  std::vector<PublishStep> steps;
  int unchanged = 0;
  // Other clients' resources named like ours, and ours whose ETag may not
  // be sent back where a change was needed, in the server's order.
  std::vector<LeftAlone> leftAlone;
};

PublishPlan planPublish(const std::vector<CalendarResource>& events,
                        const std::vector<ListedResource>& listed, const Collection& collection);

}  // namespace duemark
