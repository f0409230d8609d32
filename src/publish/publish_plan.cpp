/*
 * Decides the steps without making any request. The listing is first indexed by decoded name; each
 * exported event is then looked up as "<UID>.ics" and created, replaced, counted as unchanged or
 * reported as taken. Deletions come last, from our names that the export no longer has.
 */
#include "publish/publish_plan.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "publish/resource_names.h"

namespace duemark {

namespace {

struct Held {
  const ListedResource* resource;
  std::string digest;
  bool ours;
};

}  // namespace

PublishPlan planPublish(const std::vector<CalendarResource>& events,
                        const std::vector<ListedResource>& listed,
                        const std::string& collectionPath) {
  // The calendar's resources by their decoded name, with whether each is ours.
  std::unordered_map<std::string, Held> held;
  std::vector<std::string> ourNames;  // in the server's order, for the deletions
  for (const ListedResource& resource : listed) {
    const std::optional<std::string> name = memberName(resource.href, collectionPath);
    if (!name) continue;
    const std::optional<std::string> uid = publishedUid(*name);
    const ServerEvent event = readServerEvent(resource.calendarData);
    // all_of is true for an empty range, so the test for UIDs is what keeps a resource without
    // readable events from counting as ours.
    const bool ours = uid && !event.uids.empty() &&
                      std::all_of(event.uids.begin(), event.uids.end(),
                                  [&](const std::string& seen) { return seen == *uid; });
    // When two hrefs decode to one name, the first is kept and the second adds no deletion.
    if (held.emplace(*name, Held{&resource, event.digest, ours}).second && ours)
      ourNames.push_back(*name);
  }

  PublishPlan plan;
  std::unordered_set<std::string> exported;
  for (const CalendarResource& event : events) {
    std::string name = event.uid + ".ics";
    exported.insert(name);
    const auto found = held.find(name);
    if (found == held.end()) {
      // The step keeps the event's address, so `events` must outlive the plan.
      plan.steps.push_back({PublishStep::Kind::Create, event.uid, "", &event});
    } else if (!found->second.ours) {
      plan.taken.push_back(event.uid);
    } else if (found->second.digest != event.digest) {
      plan.steps.push_back(
          {PublishStep::Kind::Replace, event.uid, found->second.resource->etag, &event});
    } else {
      ++plan.unchanged;
    }
  }
  for (const std::string& name : ourNames) {
    if (exported.count(name) != 0) continue;
    plan.steps.push_back({PublishStep::Kind::Delete, *publishedUid(name),
                          held.at(name).resource->etag, nullptr});
  }
  return plan;
}

}  // namespace duemark
