/*
 * Runs one publish from start to end: check the URL, take the lock, read the bills, turn the
 * export into events, list the calendar, plan, then make the requests. The lock comes before the
 * bills are read, so a run that had to wait works from data and a listing read after the other run
 * ended. Every early return comes before makeRequests is given a plan.
 */
#include "publish/publish_run.h"

#include <cstdio>
#include <string>

#include "console/terminal_text.h"
#include "publish/calendar_resources.h"
#include "publish/collection_url.h"
#include "publish/dav_listing.h"
#include "publish/dav_requests.h"
#include "publish/http_client.h"
#include "publish/publish_lock.h"
#include "publish/publish_plan.h"
#include "reports/calendar_export.h"
#include "reports/data_reading.h"
#include "system/failure.h"
#include "system/file_store.h"
#include "system/payment_file.h"
#include "system/system_clock.h"
#include "system/web_address.h"

namespace duemark {

int runPublish(const PublishOptions& options, const char* version) {
  // The messages show this form, without the password; the collection is built from the full URL.
  const std::string shownUrl = terminalText(withoutPassword(options.url));
  const Collection collection = collectionOf(options.url);
  if (!collection.usable.ok())
    return fail(kExitError, "cannot publish to '" + shownUrl + "': " + collection.usable.message());

  SystemClock clock;
  FileStore store(".");
  PublishLock lock;
  lock.take(store.lockDirectory());
  PaymentFile payments(store.lockDirectory());
  CalendarSources sources;
  if (const Result read = readCalendarSources(clock, store, payments, sources); !read.ok())
    return fail(kExitError, read.message());
  for (const std::string& note : sources.notes) say(note);
  const std::vector<CalendarResource> events =
      splitExport(exportCalendar(sources.bills, clock.utcStamp(), version, options.remindDays,
                                 sources.paid, sources.recorded)
                      .text);

  HttpClient http(options.caFile, netrcFile());
  if (!http.ready()) return fail(kExitError, "cannot start libcurl");
  DavListing listed;
  // A failed listing must end the run: planned against an empty one, every event would look new
  // and become a Create.
  if (const int status = listCollection(http, collection, shownUrl, "calendar", listed);
      status != 0)
    return status;

  const PublishPlan plan = planPublish(events, listed.resources, collection);
  const StepCounts done = makeRequests(http, collection, plan, "publishing", "an event");
  std::printf("published to %s: %d new, %d changed, %d removed, %d unchanged\n", shownUrl.c_str(),
              done.created, done.replaced, done.removed, plan.unchanged);
  return done.failures > 0 ? kExitRefused : 0;
}

}  // namespace duemark
