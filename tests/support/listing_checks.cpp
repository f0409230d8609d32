#include "support/listing_checks.h"

#include <string_view>

#include "publish/calendar_resources.h"
#include "publish/dav_listing.h"
#include "publish/publish_plan.h"
#include "publish/resource_names.h"
#include "support/fuzz_require.h"

namespace duemark::test {

void checkDavListing(const std::uint8_t* data, std::size_t size) {
  const std::string_view xml(reinterpret_cast<const char*>(data), size);
  const DavListing listing = readMultistatus(xml);
  require(listing.read.ok() == listing.read.message().empty(), "an error exactly when refused");
  require(listing.read.ok() || listing.resources.empty(), "no resources from a refused answer");
  for (const ListedResource& resource : listing.resources) {
    require(!resource.href.empty(), "every response has an href");
    const auto name = memberName(resource.href, "/c/");
    require(!name || (!name->empty() && name->find('/') == std::string::npos),
            "a member's name is one step");
    readServerEvent(resource.calendarData);
  }
  // Nothing the server says makes a resource not named ours one to change.
  const PublishPlan plan = planPublish({}, listing.resources, "/c/");
  for (const PublishStep& step : plan.steps) {
    require(step.kind == PublishStep::Kind::Delete, "only deletions with nothing to publish");
    require(step.uid.ends_with("@duemark"), "only our own UIDs are deleted");
  }
}

}  // namespace duemark::test
