/*
 * Brings a server's task list into line with the local bills, in two halves joined by the exchange
 * over the channel. The first lists the collection and sends the tasks done there as ticks; the
 * second reads the bills, plans the requests and makes them. Without a reply that starts with "go
 * " the run ends before the second half. The listing is taken once, so the plan compares the bills
 * with the list as it stood before the ticks were recorded.
 */
#include "publish/sync_run.h"

#include <cstdio>
#include <string>
#include <unordered_set>

#include "console/terminal_text.h"
#include "publish/dav_requests.h"
#include "publish/http_client.h"
#include "publish/task_plan.h"
#include "reports/data_reading.h"
#include "reports/task_export.h"
#include "system/failure.h"
#include "system/file_store.h"
#include "system/line_channel.h"
#include "system/payment_file.h"
#include "system/system_clock.h"
#include "system/web_address.h"

namespace duemark {

int runSync(const SyncOptions& options, const char* version) {
  const std::string shownUrl = terminalText(withoutPassword(options.url));
  const Collection collection = collectionOf(options.url);
  if (!collection.usable.ok())
    return fail(kExitError, "cannot sync with '" + shownUrl + "': " + collection.usable.message());
  HttpClient http(options.caFile, netrcFile());
  if (!http.ready()) return fail(kExitError, "cannot start libcurl");
  DavListing listed;
  if (const int status = listCollection(http, collection, shownUrl, "task list", listed);
      status != 0)
    return status;
  const TaskList list = readTaskList(listed.resources, collection);
  if (list.eventFound)
    return fail(kExitError, shownUrl + " holds this program's events (" +
                                terminalText(*list.eventFound) +
                                ", from --publish): the tasks need a collection of their own");

  // Down first: duemark records the ticks and saves before anything here
  // is written, so the server is always the last to change.
  LineChannel channel(options.channel);
  for (const TaskTick& tick : list.ticks)
    if (!channel.send(tickLine(tick))) return kExitRefused;
  // The ticks are not counted ahead, so this line marks their end; with no ticks it is the only
  // one sent.
  if (!channel.send("listed\n")) return kExitRefused;
  const std::optional<std::string> answer = channel.receive();
  // duemark said why it stopped.
  if (!answer || !answer->starts_with("go ")) return kExitRefused;
  // The rest is kept as text and only printed: "go 2" gives "2 paid here".
  const std::string paidHere = answer->substr(3);

  SystemClock clock;
  FileStore store(".");
  PaymentFile payments(store.lockDirectory());
  CalendarSources sources;
  // Read after the go, not before: bills read earlier would lack the payments just recorded, and
  // the plan would treat those tasks as still open.
  if (const Result read = readCalendarSources(clock, store, payments, sources); !read.ok())
    return fail(kExitError, read.message());
  for (const std::string& note : sources.notes) say(note);
  const std::vector<TaskItem> items = exportTasks(sources.bills, sources.paid, sources.recorded,
                                                  clock.utcStamp(), version, options.remindDays);
  std::vector<std::string> uids, texts;
  std::unordered_set<std::string> open;
  for (const TaskItem& item : items) {
    uids.push_back(item.uid);
    texts.push_back(item.text);
    if (item.open) open.insert(item.uid);
  }
  const std::vector<CalendarResource> tasks = taskResources(uids, texts);
  // The plan's steps point into `tasks`, and `list` points into `listed`, so both vectors must
  // stay as they are until the requests are made.
  const PublishPlan plan = planTasks(tasks, open, list);
  const StepCounts done = makeRequests(http, collection, plan, "syncing", "a task");
  std::printf("synced %s: %s paid here, %d new, %d changed, %d removed, %d unchanged\n",
              shownUrl.c_str(), paidHere.c_str(), done.created, done.replaced, done.removed,
              plan.unchanged);
  return done.failures > 0 ? kExitRefused : 0;
}

}  // namespace duemark
