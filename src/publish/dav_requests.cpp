#include "publish/dav_requests.h"

#include <curl/curl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "publish/resource_names.h"
#include "publish/terminal_text.h"
#include "system/failure.h"

namespace duemark {

namespace {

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
  explicit Progress(const char* verb) : verb_(verb), shown_(isatty(STDERR_FILENO) == 1) {}
  void left(std::size_t requests) {
    if (!shown_) return;
    if (requests > kProgressAbove) {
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

bool succeeded(long status) { return status >= 200 && status < 300; }

}  // namespace

Collection collectionOf(const std::string& typed) {
  Collection collection;
  collection.shownUrl = terminalText(typed);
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

std::string netrcFile() {
  const char* netrc = std::getenv("NETRC");
  return netrc != nullptr ? netrc : "";
}

std::string netrcName(const std::string& file) {
  return file.empty() ? "~/.netrc" : terminalText(file);
}

int listCollection(HttpClient& http, const Collection& collection, const std::string& kind,
                   DavListing& listed) {
  const std::string& shownUrl = collection.shownUrl;
  const HttpResponse listing =
      http.request("REPORT", collection.url,
                   {"Depth: 1", "Content-Type: application/xml; charset=utf-8"}, kListingQuery);
  if (!listing.transported)
    return fail(kNothingDone, "cannot reach " + shownUrl + ": " + terminalText(listing.error));
  if (listing.status == 401 || listing.status == 403)
    return fail(kNothingDone, shownUrl + ": the server refused the login (" + statusText(listing) +
                                  "); it is the machine " + terminalText(collection.host) + " in " +
                                  netrcName(netrcFile()));
  if (listing.status != 207)
    return fail(kNothingDone,
                "cannot list the " + kind + " " + shownUrl + ": " + statusText(listing));
  listed = readMultistatus(listing.body);
  if (!listed.read.ok())
    return fail(kNothingDone, "cannot read the " + kind + "'s listing from " + shownUrl + ": " +
                                  listed.read.message());
  return 0;
}

StepCounts makeRequests(HttpClient& http, const Collection& collection, const PublishPlan& plan,
                        const char* verb, const char* contentKind) {
  StepCounts counts;
  Progress progress(verb);
  const auto stepFailed = [&](const std::string& message) {
    progress.clear();
    say(message);
    ++counts.failures;
  };
  for (const std::string& uid : plan.taken) {
    stepFailed(terminalText(collection.url + percentEncoded(uid) + ".ics") + " is not " +
               contentKind + " this program made: left as it is");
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
      ++(create ? counts.created : remove ? counts.removed : counts.replaced);
    } else {
      stepFailed(std::string(method) + " " + shown + ": " + statusText(answer));
    }
  }
  progress.clear();
  return counts;
}

}  // namespace duemark
