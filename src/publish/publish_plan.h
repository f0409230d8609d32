#pragma once
// What a publish does: the export's events against what the calendar
// holds. Only a resource named "<UID>.ics", UID ending in "@duemark", whose
// events all carry that UID, is this program's: no other is ever changed
// or deleted.

#include <string>
#include <vector>

#include "publish/calendar_resources.h"
#include "publish/dav_listing.h"

namespace duemark {

struct PublishStep {
  enum class Kind { Create, Replace, Delete } kind;
  std::string uid;
  std::string etag;                          // Replace, Delete: If-Match
  const CalendarResource* event = nullptr;   // Create, Replace
};

struct PublishPlan {
  std::vector<PublishStep> steps;
  int unchanged = 0;
  // UIDs of events the export holds whose resource name another client's
  // resource already takes: left alone and said.
  std::vector<std::string> taken;
};

// `collectionPath`: the calendar's path as its URL has it, ending in "/".
PublishPlan planPublish(const std::vector<CalendarResource>& events,
                        const std::vector<ListedResource>& listed, const std::string& collectionPath);

}  // namespace duemark
