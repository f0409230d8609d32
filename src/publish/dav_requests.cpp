/*
 * Lists a collection with one REPORT, then carries out a plan's steps against it in order. Each
 * step becomes one PUT or DELETE whose condition has the server refuse it when the resource
 * appeared or changed in the meantime. A refused step is counted and the run goes on; a failed
 * transport ends it. The progress line shares standard error with the messages, so it is cleared
 * before a message is said.
 */
#include "publish/dav_requests.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "console/terminal_text.h"
#include "publish/request_rules.h"
#include "publish/resource_names.h"
#include "system/failure.h"

namespace duemark {

namespace {

// A progress line only while more requests than this remain.
constexpr std::size_t kProgressAbove = 50;

// ETag and text come back together, so no resource needs a request of its own. The filter asks for
// any VCALENDAR, which fits events and tasks alike.
constexpr const char* kListingQuery =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<C:calendar-query xmlns:D=\"DAV:\" xmlns:C=\"urn:ietf:params:xml:ns:caldav\">"
    "<D:prop><D:getetag/><C:calendar-data/></D:prop>"
    "<C:filter><C:comp-filter name=\"VCALENDAR\"/></C:filter>"
    "</C:calendar-query>\n";

// The progress line, on a terminal, cleared before any other message.
class Progress {
 public:
  // When standard error is redirected, no carriage returns or escape sequences end up in the
  // output.
  explicit Progress(const char* verb) : verb_(verb), shown_(isatty(STDERR_FILENO) == 1) {}
  void left(std::size_t requests) {
    if (!shown_) return;
    if (requests > kProgressAbove) {
      // Redrawn at every tenth request, or at once when nothing is on screen: 73 steps show 73, 70
      // and 60, and the line is cleared at 50. The space at the end covers the character left over
      // when the number loses a digit.
      if (requests % 10 == 0 || !onScreen_)
        std::fprintf(stderr, "\rduemark: %s, %zu requests left ", verb_, requests);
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
  const char* verb_;
  bool shown_;
  bool onScreen_ = false;
};

std::string statusText(const HttpResponse& response) {
  return std::to_string(response.status) + " " + terminalText(response.reason);
}

}  // namespace

std::string netrcFile() {
  const char* netrc = std::getenv("NETRC");
  // A NETRC that is set but empty ends up like an unset one: HttpClient sets no file option for an
  // empty name.
  return netrc != nullptr ? netrc : "";
}

std::string netrcName(const std::string& file) {
  return file.empty() ? "~/.netrc" : terminalText(file);
}

int listCollection(HttpClient& http, const Collection& collection, const std::string& shownUrl,
                   const std::string& kind, DavListing& listed) {
  const HttpResponse listing =
      http.request("REPORT", collection.url,
                   {"Depth: 1", "Content-Type: application/xml; charset=utf-8"}, kListingQuery);
  // Transport comes first because the status is filled in only after a transfer that went through.
  if (!listing.transport.ok())
    return fail(kExitError,
                "cannot reach " + shownUrl + ": " + terminalText(listing.transport.message()));
  if (listing.status == 401 || listing.status == 403)
    return fail(kExitError, shownUrl + ": the server refused the login (" + statusText(listing) +
                                "); it is the machine " + terminalText(collection.host) + " in " +
                                netrcName(netrcFile()));
  // Redirects are not followed by HttpClient, so one lands here as a failure, as does a plain 200.
  if (listing.status != 207)
    return fail(kExitError,
                "cannot list the " + kind + " " + shownUrl + ": " + statusText(listing));
  // `listed` is written only from here on; after an earlier failure it is still as the caller
  // passed it.
  listed = readMultistatus(listing.body);
  if (!listed.read.ok())
    return fail(kExitError, "cannot read the " + kind + "'s listing from " + shownUrl + ": " +
                                listed.read.message());
  return 0;
}

StepCounts makeRequests(HttpClient& http, const Collection& collection, const PublishPlan& plan,
                        const char* verb, const char* component) {
  StepCounts counts;
  Progress progress(verb);
  const auto stepFailed = [&](const std::string& message) {
    progress.clear();
    say(message);
    ++counts.failures;
  };
  for (const LeftAlone& resource : plan.leftAlone) {
    const std::string shown = terminalText(collection.url + percentEncoded(resource.name));
    const std::string message =
        resource.why == LeftAlone::Why::NotOurs
            ? shown + " is not " + component + " this program made: left as it is"
        : resource.etag.empty()
            ? shown + ": the server gave no ETag, so it cannot be changed safely: left as it is"
            : shown + ": the server's ETag " + terminalText(resource.etag) +
                  " is no quoted string of printable ASCII, so it cannot be changed safely: left "
                  "as it is";
    // Only a resource the plan needed to change counts as a failure; the others are just
    // mentioned.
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
    // "*" matches whatever is stored at the URL, so a create cannot overwrite; a replace or delete
    // goes through only while the ETag is still the one in the step.
    const std::string condition = create ? "If-None-Match: *" : "If-Match: " + step.etag;
    const char* method = remove ? "DELETE" : "PUT";
    const HttpResponse answer =
        remove
            ? http.request(method, url, {condition})
            : http.request(method, url, {condition, "Content-Type: text/calendar; charset=utf-8"},
                           step.event->text);
    if (!answer.transport.ok()) {
      // The failed request is included: with 10 steps and a failure at i = 7, 3 are reported, yet
      // `failures` rises by one.
      const std::size_t left = plan.steps.size() - i;
      stepFailed("the server stopped answering (" + terminalText(answer.transport.message()) +
                 "): " + std::to_string(left) + (left == 1 ? " request" : " requests") +
                 " not made");
      break;
    }
    const RequestOutcome outcome = outcomeOf(answer);
    // Told apart from other refusals because the same status means opposite things: for a create
    // the resource is there, otherwise it is no longer the one listed.
    if (outcome.status == 412) {
      stepFailed(shown +
                 (create ? " already exists on the server"
                         : " was changed on the server since it was listed") +
                 " (" + outcome.text + "): left as it is");
    } else if (outcome.done || (remove && outcome.status == 404)) {  // 404: gone already
      // A delete answered with 404 counts as removed, since the resource's absence is what the
      // step wanted.
      ++(create ? counts.created : remove ? counts.removed : counts.replaced);
    } else {
      stepFailed(std::string(method) + " " + shown + ": " + outcome.text);
    }
  }
  progress.clear();
  return counts;
}

}  // namespace duemark
