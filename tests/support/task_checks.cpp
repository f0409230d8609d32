/*
 * Runs one input through the task readers along two paths: as the text of a single task, and as a
 * multistatus listing whose resources are checked the same way and then turned into ticks and a
 * publish plan. The broken rule that is met first ends the run, through require. Nothing carries
 * over between inputs except the constant collection.
 */
#include "support/task_checks.h"

#include <algorithm>
#include <string_view>

#include "dates/date_rules.h"
#include "publish/collection_url.h"
#include "publish/dav_listing.h"
#include "publish/request_rules.h"
#include "publish/server_task.h"
#include "publish/task_plan.h"
#include "reports/task_ticks.h"
#include "support/fuzz_require.h"

namespace duemark::test {

namespace {

void checkTask(std::string_view text) {
  const ServerTask task = readServerTask(text);
  require(readServerTask(text).meaning == task.meaning, "the same text means the same");
  // The length is checked for bytes that hold no task as well, so a digest must come out of any
  // input.
  require(task.meaning.size() == 16, "a digest of 16 hex digits");
  require(task.due.empty() ||
              (task.due.size() == 8 && std::all_of(task.due.begin(), task.due.end(),
                                                   [](char ch) { return ch >= '0' && ch <= '9'; })),
          "a due day is eight digits");
  const auto day = completedDay(task);
  require(!day || isRealDate(*day), "a completed day is a real date");
  // Written as an implication: an empty COMPLETED passes whatever done says, a filled one needs
  // done.
  require(task.completed.empty() || task.done, "a task with a COMPLETED date is done");
}

}  // namespace

void checkServerTasks(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  checkTask(bytes);
  // Static, so the URL is parsed at the first input and reused for later ones.
  static const Collection collection = collectionOf("http://h/t/");
  const DavListing listing = readMultistatus(bytes);
  for (const ListedResource& resource : listing.resources) checkTask(resource.calendarData);
  const TaskList list = readTaskList(listing.resources, collection);
  for (const TaskTick& tick : list.ticks) {
    const auto back = readTickLine(tickLine(tick));
    // The test of back comes first, as a line that does not parse back gives nothing to compare.
    require(back && back->uid == tick.uid && back->due == tick.due && back->title == tick.title &&
                back->completedOn == tick.completedOn,
            "a tick crosses the pipe whole");
    require(tick.uid.ends_with("@duemark"), "only our tasks are ticks");
  }
  // Both empty arguments leave nothing to publish, which is what lets the checks below demand
  // deletions alone.
  const PublishPlan plan = planTasks({}, {}, list);
  for (const PublishStep& step : plan.steps) {
    require(step.kind == PublishStep::Kind::Delete, "only deletions with no task to keep");
    require(step.uid.ends_with("@duemark"), "only our own UIDs are deleted");
    require(isSafeEtag(step.etag), "only an ETag that may be sent back");
  }
  for (const LeftAlone& resource : plan.leftAlone) require(!resource.wanted, "nothing wanted");
}

}  // namespace duemark::test
