#pragma once
// What a sync does on a task list: the tasks of the bills against what the
// list holds. Only a task of ours (see resource_ownership.h) is ever
// changed or deleted, and only when its ETag may be sent back.

#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "publish/calendar_resources.h"
#include "publish/collection_url.h"
#include "publish/dav_listing.h"
#include "publish/publish_plan.h"
#include "publish/server_component.h"
#include "publish/server_task.h"
#include "reports/task_ticks.h"

namespace duemark {

struct HeldTask {
  const ListedResource* resource;
  std::optional<SoleComponent> ours;
  ServerTask task;  // of ours alone
};

struct TaskList {
  std::unordered_map<std::string, HeldTask> held;  // by decoded name
  std::vector<std::string> names;                  // in the server's order
  // The name of a resource that is one of this program's events (from
  // --publish), when the collection holds one.
  std::optional<std::string> eventFound;
  std::vector<TaskTick> ticks;  // our tasks the server holds as done
};

TaskList readTaskList(const std::vector<ListedResource>& listed, const Collection& collection);

// Our tasks, each with the digest of what it says (readServerTask's
// meaning), for planTasks.
std::vector<CalendarResource> taskResources(const std::vector<std::string>& uids,
                                            const std::vector<std::string>& texts);

// Creates what is missing, replaces what says something else, deletes our
// tasks that no bill has; a task the server holds as done while its bill
// is still open here (`open`: the UIDs of the outstanding bills) is left as
// it is, since the tick did not pay it.
PublishPlan planTasks(const std::vector<CalendarResource>& tasks,
                      const std::unordered_set<std::string>& open, const TaskList& list);

}  // namespace duemark
