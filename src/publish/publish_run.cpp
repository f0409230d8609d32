#include "publish/publish_run.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "console/terminal_text.h"
#include "publish/calendar_resources.h"
#include "publish/collection_url.h"
#include "publish/dav_listing.h"
#include "publish/http_client.h"
#include "publish/publish_lock.h"
#include "publish/publish_plan.h"
#include "publish/request_rules.h"
#include "publish/resource_names.h"
#include "reports/calendar_export.h"
#include "reports/ledger_reading.h"
#include "system/failure.h"
#include "system/file_store.h"
#include "system/payment_file.h"
#include "system/system_clock.h"
#include "system/web_address.h"

namespace duemark {

namespace {

constexpr int kSomeFailed = 1, kNothingDone = 2;
// A progress line only while more requests than this remain.
constexpr std::size_t kProgressAbove = 50;

constexpr const char* kListingQuery =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<C:calendar-query xmlns:D=\"DAV:\" xmlns:C=\"urn:ietf:params:xml:ns:caldav\">"
    "<D:prop><D:getetag/><C:calendar-data/></D:prop>"
    "<C:filter><C:comp-filter name=\"VCALENDAR\"/></C:filter>"
    "</C:calendar-query>\n";

// The progress line, on a terminal, cleared before any other message.
class Progress {
 public:
  Progress() : shown_(isatty(STDERR_FILENO) == 1) {}
  void left(std::size_t requests) {
    if (!shown_) return;
    if (requests > kProgressAbove) {
      if (requests % 10 == 0 || !onScreen_)
        std::fprintf(stderr, "\rduemark: publishing, %zu requests left ", requests);
      onScreen_ = true;
    } else {
      clear();
    }
  }
  void clear() {
    if (onScreen_) std::fputs("\r\x1b[K", stderr);
    onScreen_ = false;
  }

 private:
  bool shown_;
  bool onScreen_ = false;
};

std::string statusText(const HttpResponse& response) {
  return std::to_string(response.status) + " " + terminalText(response.reason);
}

}  // namespace

int runPublish(const PublishOptions& options, const char* version) {
  const std::string shownUrl = terminalText(withoutPassword(options.url));
  const Collection collection = collectionOf(options.url);
  if (!collection.usable.ok())
    return fail(kNothingDone,
                "cannot publish to '" + shownUrl + "': " + collection.usable.message());

  SystemClock clock;
  FileStore store(".");
  PublishLock lock;
  lock.take(store.lockDirectory());
  PaymentFile payments(store.lockDirectory());
  CalendarSources sources;
  if (const Result read = readCalendarSources(clock, store, payments, sources); !read.ok())
    return fail(kNothingDone, read.message());
  for (const std::string& note : sources.notes) say(note);
  const std::vector<CalendarResource> events = splitExport(
      exportCalendar(sources.bills, clock.utcStamp(), version, options.remindDays, sources.paid)
          .text);

  const char* netrc = std::getenv("NETRC");
  const std::string netrcFile = netrc != nullptr ? netrc : "";
  const std::string netrcName = netrcFile.empty() ? "~/.netrc" : terminalText(netrcFile);
  HttpClient http(options.caFile, netrcFile);
  if (!http.ready()) return fail(kNothingDone, "cannot start libcurl");
  const HttpResponse listing =
      http.request("REPORT", collection.url,
                   {"Depth: 1", "Content-Type: application/xml; charset=utf-8"}, kListingQuery);
  if (!listing.transported)
    return fail(kNothingDone, "cannot reach " + shownUrl + ": " + terminalText(listing.error));
  if (listing.status == 401 || listing.status == 403)
    return fail(kNothingDone, shownUrl + ": the server refused the login (" + statusText(listing) +
                                  "); it is the machine " + terminalText(collection.host) + " in " +
                                  netrcName);
  if (listing.status != 207)
    return fail(kNothingDone, "cannot list the calendar " + shownUrl + ": " + statusText(listing));
  const DavListing listed = readMultistatus(listing.body);
  if (!listed.read.ok())
    return fail(kNothingDone, "cannot read the calendar's listing from " + shownUrl + ": " +
                                  listed.read.message());

  const PublishPlan plan = planPublish(events, listed.resources, collection);
  int failures = 0, created = 0, replaced = 0, removed = 0;
  Progress progress;
  const auto stepFailed = [&](const std::string& message) {
    progress.clear();
    say(message);
    ++failures;
  };
  for (const LeftAlone& resource : plan.leftAlone) {
    const std::string shown = terminalText(collection.url + percentEncoded(resource.name));
    const std::string message =
        resource.why == LeftAlone::Why::NotOurs
            ? shown + " is not an event this program made: left as it is"
        : resource.etag.empty()
            ? shown + ": the server gave no ETag, so it cannot be changed safely: left as it is"
            : shown + ": the server's ETag " + terminalText(resource.etag) +
                  " is no quoted string of printable ASCII, so it cannot be changed safely: left "
                  "as it is";
    if (resource.wanted) {
      stepFailed(message);
    } else {
      progress.clear();
      say(message);
    }
  }
  for (std::size_t i = 0; i < plan.steps.size(); ++i) {
    progress.left(plan.steps.size() - i);
    const PublishStep& step = plan.steps[i];
    const std::string url = collection.url + percentEncoded(step.uid) + ".ics";
    const std::string shown = terminalText(url);
    const bool create = step.kind == PublishStep::Kind::Create;
    const bool remove = step.kind == PublishStep::Kind::Delete;
    const std::string condition = create ? "If-None-Match: *" : "If-Match: " + step.etag;
    const char* method = remove ? "DELETE" : "PUT";
    const HttpResponse answer =
        remove
            ? http.request(method, url, {condition})
            : http.request(method, url, {condition, "Content-Type: text/calendar; charset=utf-8"},
                           step.event->text);
    if (!answer.transported) {
      const std::size_t left = plan.steps.size() - i;
      stepFailed("the server stopped answering (" + terminalText(answer.error) + "): " +
                 std::to_string(left) + (left == 1 ? " request" : " requests") + " not made");
      break;
    }
    const RequestOutcome outcome = outcomeOf(answer);
    if (outcome.status == 412) {
      stepFailed(shown +
                 (create ? " already exists on the server"
                         : " was changed on the server since it was listed") +
                 " (" + outcome.text + "): left as it is");
    } else if (outcome.done || (remove && outcome.status == 404)) {  // 404: gone already
      ++(create ? created : remove ? removed : replaced);
    } else {
      stepFailed(std::string(method) + " " + shown + ": " + outcome.text);
    }
  }
  progress.clear();
  std::printf("published to %s: %d new, %d changed, %d removed, %d unchanged\n", shownUrl.c_str(),
              created, replaced, removed, plan.unchanged);
  return failures > 0 ? kSomeFailed : 0;
}

}  // namespace duemark
