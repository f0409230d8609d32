#include "publish/task_plan.h"

#include <algorithm>

#include "publish/resource_names.h"

namespace duemark {

namespace {

bool allAre(const std::vector<std::string>& uids, const std::string& uid) {
  return !uids.empty() && std::all_of(uids.begin(), uids.end(),
                                      [&](const std::string& seen) { return seen == uid; });
}

}  // namespace

TaskList readTaskList(const std::vector<ListedResource>& listed,
                      const std::string& collectionPath) {
  TaskList list;
  for (const ListedResource& resource : listed) {
    const std::optional<std::string> name = memberName(resource.href, collectionPath);
    if (!name) continue;
    const std::optional<std::string> uid = publishedUid(*name);
    ServerTask task = readServerTask(resource.calendarData);
    const bool signed_ = uid && !task.digest.empty() && allAre(task.uids, *uid);
    if (signed_ && task.events > 0 && task.todos == 0 && !list.eventFound) list.eventFound = *name;
    const bool ours =
        signed_ && task.todos == 1 && task.events == 0 && task.others == 0 && task.uids.size() == 1;
    const auto [at, fresh] = list.held.emplace(*name, HeldTask{&resource, std::move(task), ours});
    if (!fresh || !ours) continue;
    list.ourNames.push_back(*name);
    const ServerTask& held = at->second.task;
    if (held.done) list.ticks.push_back({*uid, held.due, held.summary, completedDay(held)});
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
    task.digest = readServerTask(texts[i]).meaning;
    task.text = texts[i];
    // Before the task's last two lines: END:VTODO and END:VCALENDAR.
    const std::size_t end = task.text.rfind("END:VTODO\r\n");
    task.text.insert(end == std::string::npos ? task.text.size() : end,
                     std::string(kDigestProperty) + ":" + task.digest + "\r\n");
  }
  return tasks;
}

PublishPlan planTasks(const std::vector<CalendarResource>& tasks,
                      const std::unordered_set<std::string>& open, const TaskList& list) {
  PublishPlan plan;
  std::unordered_set<std::string> wanted;
  for (const CalendarResource& task : tasks) {
    std::string name = task.uid + ".ics";
    const auto found = list.held.find(name);
    wanted.insert(std::move(name));
    if (found == list.held.end()) {
      plan.steps.push_back({PublishStep::Kind::Create, task.uid, "", &task});
    } else if (!found->second.ours) {
      plan.taken.push_back(task.uid);
    } else if (found->second.task.meaning == task.digest ||
               (found->second.task.done && open.count(task.uid) != 0)) {
      ++plan.unchanged;
    } else {
      plan.steps.push_back(
          {PublishStep::Kind::Replace, task.uid, found->second.resource->etag, &task});
    }
  }
  for (const std::string& name : list.ourNames) {
    if (wanted.count(name) != 0) continue;
    plan.steps.push_back({PublishStep::Kind::Delete, *publishedUid(name),
                          list.held.at(name).resource->etag, nullptr});
  }
  return plan;
}

}  // namespace duemark
