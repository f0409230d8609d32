/*
 * Sorts the export's events and the calendar's members into steps to request, resources to leave
 * alone and a count of unchanged ones; no request is made here. The listing is first indexed by
 * decoded name, then the events are walked for creations and replacements, and last the names no
 * event claimed are walked for deletions. The steps point into the caller's events, which must
 * outlive the plan.
 */
#include "publish/publish_plan.h"

#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "publish/request_rules.h"
#include "publish/resource_names.h"
#include "publish/resource_ownership.h"
#include "publish/server_component.h"

namespace duemark {

namespace {

constexpr std::string_view kComponent = "VEVENT";

// The pointer leads into the caller's listing; ours is empty where ownComponent turned the
// resource down.
struct Held {
  const ListedResource* resource;
  std::optional<SoleComponent> ours;
};

}  // namespace

PublishPlan planPublish(const std::vector<CalendarResource>& events,
                        const std::vector<ListedResource>& listed, const Collection& collection) {
  // The calendar's members by their decoded name, in the server's order.
  std::unordered_map<std::string, Held> held;
  std::vector<std::string> names;
  for (const ListedResource& resource : listed) {
    const std::optional<std::string> name = memberName(resource.href, collection);
    if (!name) continue;
    // Two hrefs that decode to one name count once, the first listed; names keeps the order the
    // map would lose.
    if (held.emplace(*name, Held{&resource, ownComponent(*name, resource.calendarData, kComponent)})
            .second)
      names.push_back(*name);
  }

  PublishPlan plan;
  // A change of one of ours, made only with an ETag that may be sent back.
  const auto change = [&plan](PublishStep::Kind kind, const std::string& name, const Held& resource,
                              const CalendarResource* event) {
    // Both callers have checked that ours holds a value, since its uid is read below.
    const std::string& etag = resource.resource->etag;
    if (isSafeEtag(etag)) {
      plan.steps.push_back({kind, resource.ours->uid, etag, event});
    } else {
      plan.leftAlone.push_back({LeftAlone::Why::UnsafeEtag, name, etag, true});
    }
  };
  std::unordered_set<std::string> exported;
  for (const CalendarResource& event : events) {
    const std::string name = event.uid + ".ics";
    exported.insert(name);
    const auto found = held.find(name);
    if (found == held.end()) {
      plan.steps.push_back({PublishStep::Kind::Create, event.uid, "", &event});
    } else if (!found->second.ours) {
      plan.leftAlone.push_back({LeftAlone::Why::NotOurs, name, "", true});
    } else if (found->second.ours->digest == event.digest) {
      ++plan.unchanged;
    } else {
      change(PublishStep::Kind::Replace, name, found->second, &event);
    }
  }
  for (const std::string& name : names) {
    if (exported.count(name) != 0) continue;
    const Held& resource = held.at(name);
    if (resource.ours) {
      change(PublishStep::Kind::Delete, name, resource, nullptr);
    } else if (publishedUid(name)) {
      // No event needs this name, so wanted is false.
      plan.leftAlone.push_back({LeftAlone::Why::NotOurs, name, "", false});
    }
  }
  return plan;
}

}  // namespace duemark
