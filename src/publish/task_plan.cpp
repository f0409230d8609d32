/*
 * Turns a server's listing and the tasks of the bills into a plan of requests. The listing is
 * indexed by decoded name, the bills' tasks get a digest, and the two sides are then matched by
 * the name "<uid>.ics". Both digests come from readServerTask, so a difference in meaning, not in
 * bytes, causes a replacement. The index and the plan hold pointers into the caller's vectors,
 * which must outlive them.
 */
#include "publish/task_plan.h"

#include "publish/request_rules.h"
#include "publish/resource_names.h"
#include "publish/resource_ownership.h"

namespace duemark {

namespace {

// More of a title than any of ours holds (three glyphs and an amount):
// a longer one never matches its bill, and a tick's line stays short.
constexpr std::size_t kTitleRoom = 1024;

}  // namespace

TaskList readTaskList(const std::vector<ListedResource>& listed, const Collection& collection) {
  TaskList list;
  for (const ListedResource& resource : listed) {
    const std::optional<std::string> name = memberName(resource.href, collection);
    if (!name) continue;
    if (!list.eventFound && ownComponent(*name, resource.calendarData, "VEVENT"))
      list.eventFound = *name;
    HeldTask held{&resource, ownComponent(*name, resource.calendarData, "VTODO"), {}};
    if (held.ours) held.task = readServerTask(resource.calendarData);
    // The first resource of a name wins: a second one that decodes to the same name is skipped, so
    // it yields no second tick and no second entry in `names`.
    const auto [at, fresh] = list.held.emplace(*name, std::move(held));
    if (!fresh) continue;
    list.names.push_back(*name);
    const HeldTask& task = at->second;
    if (task.ours && task.task.done)
      list.ticks.push_back({task.ours->uid, task.task.due, task.task.summary.substr(0, kTitleRoom),
                            completedDay(task.task)});
  }
  return list;
}

std::vector<CalendarResource> taskResources(const std::vector<std::string>& uids,
                                            const std::vector<std::string>& texts) {
  std::vector<CalendarResource> tasks;
  tasks.reserve(uids.size());
  for (std::size_t i = 0; i < uids.size(); ++i) {
    CalendarResource& task = tasks.emplace_back();
    task.uid = uids[i];
    // Taken from the text as exported, before the digest's own line goes in.
    task.digest = readServerTask(texts[i]).meaning;
    task.text = texts[i];
    // Before the task's last two lines: END:VTODO and END:VCALENDAR.
    const std::size_t end = task.text.rfind("END:VTODO\r\n");
    task.text.insert(end == std::string::npos ? task.text.size() : end,
                     std::string(kDigestProperty) + ":" + task.digest + "\r\n");
  }
  return tasks;
}

// The tasks of the bills are settled first, then what the list holds beyond them. For example, a
// task done on the server whose bill is still open counts as unchanged even if its amount differs;
// once that bill is no longer in `open`, only an equal meaning spares it a replacement.
PublishPlan planTasks(const std::vector<CalendarResource>& tasks,
                      const std::unordered_set<std::string>& open, const TaskList& list) {
  PublishPlan plan;
  // A change of one of ours, made only with an ETag that may be sent back.
  const auto change = [&plan](PublishStep::Kind kind, const std::string& name, const HeldTask& held,
                              const CalendarResource* task) {
    const std::string& etag = held.resource->etag;
    if (isSafeEtag(etag)) {
      plan.steps.push_back({kind, held.ours->uid, etag, task});
    } else {
      plan.leftAlone.push_back({LeftAlone::Why::UnsafeEtag, name, etag, true});
    }
  };
  std::unordered_set<std::string> wanted;
  for (const CalendarResource& task : tasks) {
    const std::string name = task.uid + ".ics";
    wanted.insert(name);
    const auto found = list.held.find(name);
    if (found == list.held.end()) {
      plan.steps.push_back({PublishStep::Kind::Create, task.uid, "", &task});
    } else if (!found->second.ours) {
      // A name taken by something that is not ours is reported, never overwritten.
      plan.leftAlone.push_back({LeftAlone::Why::NotOurs, name, "", true});
    } else if (found->second.task.meaning == task.digest ||
               (found->second.task.done && open.count(task.uid) != 0)) {
      ++plan.unchanged;
    } else {
      change(PublishStep::Kind::Replace, name, found->second, &task);
    }
  }
  // Goes by `names`, not the map, so that deletions follow the server's order; each name in it has
  // an entry in `held`, so at() finds it.
  for (const std::string& name : list.names) {
    if (wanted.count(name) != 0) continue;
    const HeldTask& held = list.held.at(name);
    if (held.ours) {
      change(PublishStep::Kind::Delete, name, held, nullptr);
    } else if (publishedUid(name)) {
      // Names that don't read as a published UID are passed over silently.
      plan.leftAlone.push_back({LeftAlone::Why::NotOurs, name, "", false});
    }
  }
  return plan;
}

}  // namespace duemark
