/*
 * Runs one server answer through the listing parser, the ownership test, the publish planner and
 * the reading of a PUT's outcome, and aborts at the first broken rule. The planner gets the same
 * resources the loop has examined, with nothing to publish, so each step it returns must be a
 * deletion. Rules that hold only under a condition are written as "not the condition, or the
 * rule".
 */
#include "support/listing_checks.h"

#include <string_view>

#include "publish/calendar_resources.h"
#include "publish/collection_url.h"
#include "publish/dav_listing.h"
#include "publish/publish_plan.h"
#include "publish/request_rules.h"
#include "publish/resource_names.h"
#include "publish/resource_ownership.h"
#include "publish/server_component.h"
#include "support/fuzz_require.h"

namespace duemark::test {

void checkDavListing(const std::uint8_t* data, std::size_t size) {
  const std::string_view xml(reinterpret_cast<const char*>(data), size);
  static const Collection collection = collectionOf("http://h/c/");
  const DavListing listing = readMultistatus(xml);
  require(listing.read.ok() == listing.read.message().empty(), "an error exactly when refused");
  require(listing.read.ok() || listing.resources.empty(), "no resources from a refused answer");
  for (const ListedResource& resource : listing.resources) {
    require(!resource.href.empty(), "every response has an href");
    const auto name = memberName(resource.href, collection);
    // An href without a member name passes here and is skipped below.
    require(!name || (!name->empty() && name->find('/') == std::string::npos),
            "a member's name is one step");
    if (!name) continue;
    const auto own = ownComponent(*name, resource.calendarData, "VEVENT");
    require(!own || (own->uid + ".ics" == *name && own->uid.ends_with("@duemark") &&
                     !own->digest.empty() && soleComponent(resource.calendarData, "VEVENT")),
            "ours only under its UID's name, with its one event and our digest");
  }
  // Nothing the server says makes a resource not named ours one to change,
  // nor puts an ETag into a request that could break the header.
  const PublishPlan plan = planPublish({}, listing.resources, collection);
  for (const PublishStep& step : plan.steps) {
    require(step.kind == PublishStep::Kind::Delete, "only deletions with nothing to publish");
    require(step.uid.ends_with("@duemark"), "only our own UIDs are deleted");
    require(isSafeEtag(step.etag), "only an ETag that may be sent back");
    // Bytes from 0x80 up fail whether char is signed or not: they are negative or above 0x7E.
    for (const char ch : step.etag) require(ch >= 0x20 && ch < 0x7F, "no control byte in an ETag");
  }
  // The listing read as the answer to a PUT: done only with a status that says so.
  const RequestOutcome outcome = outcomeOf({Result(), 207, "Multi-Status", "", std::string(xml)});
  // The outer 207 is not enough for done; the status reported must be one of these three.
  require(!outcome.done || outcome.status == 200 || outcome.status == 201 || outcome.status == 204,
          "done only on 200, 201 or 204");
}

}  // namespace duemark::test
