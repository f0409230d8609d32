#include "publish/publish_run.h"

#include <curl/curl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "publish/calendar_resources.h"
#include "publish/dav_listing.h"
#include "publish/http_client.h"
#include "publish/publish_plan.h"
#include "publish/resource_names.h"
#include "publish/terminal_text.h"
#include "reports/calendar_export.h"
#include "reports/ledger_reading.h"
#include "system/failure.h"
#include "system/file_store.h"
#include "system/payment_file.h"
#include "system/system_clock.h"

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

// The calendar's URL with its path ending in "/", and that path.
struct Collection {
  std::string url, path, host;
  Result usable;  // why the URL names no calendar this program can publish to
};

Collection collectionOf(const std::string& typed) {
  Collection collection;
  const std::unique_ptr<CURLU, void (*)(CURLU*)> url(curl_url(), curl_url_cleanup);
  const auto part = [&url](CURLUPart which) {
    char* text = nullptr;
    std::string value;
    if (curl_url_get(url.get(), which, &text, 0) == CURLUE_OK && text != nullptr) value = text;
    curl_free(text);
    return value;
  };
  if (!url || curl_url_set(url.get(), CURLUPART_URL, typed.c_str(), 0) != CURLUE_OK) {
    collection.usable = Result::failure("it is not a URL");
    return collection;
  }
  const std::string scheme = part(CURLUPART_SCHEME);
  if (scheme != "http" && scheme != "https") {
    collection.usable = Result::failure("it is neither http:// nor https://");
  } else if (!part(CURLUPART_USER).empty() || !part(CURLUPART_PASSWORD).empty()) {
    collection.usable = Result::failure("a login belongs in ~/.netrc, never in the URL");
  } else if (!part(CURLUPART_QUERY).empty() || !part(CURLUPART_FRAGMENT).empty()) {
    collection.usable = Result::failure("a calendar's URL has no query or fragment");
  }
  if (!collection.usable.ok()) return collection;
  collection.host = part(CURLUPART_HOST);
  collection.path = part(CURLUPART_PATH);
  if (collection.path.empty() || collection.path.back() != '/') {
    collection.path += '/';
    curl_url_set(url.get(), CURLUPART_PATH, collection.path.c_str(), 0);
  }
  collection.url = part(CURLUPART_URL);
  return collection;
}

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

bool succeeded(long status) { return status >= 200 && status < 300; }

}  // namespace

int runPublish(const PublishOptions& options, const char* version) {
  const std::string shownUrl = terminalText(options.url);
  const Collection collection = collectionOf(options.url);
  if (!collection.usable.ok())
    return fail(kNothingDone,
                "cannot publish to '" + shownUrl + "': " + collection.usable.message());

  SystemClock clock;
  FileStore store(".");
  PaymentFile payments(store.lockDirectory());
  CalendarSources sources;
  if (const Result read = readCalendarSources(clock, store, payments, sources); !read.ok())
    return fail(kNothingDone, read.message());
  for (const std::string& note : sources.notes) say(note);
  const std::vector<CalendarResource> events =
      splitExport(exportCalendar(sources.bills, clock.utcStamp(), version, options.remindDays,
                                 sources.paid, sources.recorded)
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

  const PublishPlan plan = planPublish(events, listed.resources, collection.path);
  int failures = 0, created = 0, replaced = 0, removed = 0;
  Progress progress;
  const auto stepFailed = [&](const std::string& message) {
    progress.clear();
    say(message);
    ++failures;
  };
  for (const std::string& uid : plan.taken) {
    stepFailed(terminalText(collection.url + percentEncoded(uid) + ".ics") +
               " is not an event this program made: left as it is");
  }
  for (std::size_t i = 0; i < plan.steps.size(); ++i) {
    progress.left(plan.steps.size() - i);
    const PublishStep& step = plan.steps[i];
    const std::string url = collection.url + percentEncoded(step.uid) + ".ics";
    const std::string shown = terminalText(url);
    const bool create = step.kind == PublishStep::Kind::Create;
    const bool remove = step.kind == PublishStep::Kind::Delete;
    if (!create && step.etag.empty()) {
      stepFailed(shown +
                 ": the server gave no ETag, so it cannot be changed safely: left as it is");
      continue;
    }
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
    if (answer.status == 412) {
      stepFailed(shown +
                 (create ? " already exists on the server"
                         : " was changed on the server since it was listed") +
                 " (" + statusText(answer) + "): left as it is");
    } else if (succeeded(answer.status) || (remove && answer.status == 404)) {
      ++(create ? created : remove ? removed : replaced);
    } else {
      stepFailed(std::string(method) + " " + shown + ": " + statusText(answer));
    }
  }
  progress.clear();
  std::printf("published to %s: %d new, %d changed, %d removed, %d unchanged\n", shownUrl.c_str(),
              created, replaced, removed, plan.unchanged);
  return failures > 0 ? kSomeFailed : 0;
}

}  // namespace duemark
