#pragma once
// What --publish and --sync do alike on the server: the collection's
// listing (one REPORT), and the plan's requests made one at a time over one
// connection, each conditional, with a progress line.

#include <string>
#include <vector>

#include "ports/result.h"
#include "publish/collection_url.h"
#include "publish/dav_listing.h"
#include "publish/http_client.h"
#include "publish/publish_plan.h"
#include "system/failure.h"

namespace duemark {

// The netrc file curl is to read: $NETRC, else "" for ~/.netrc; and its
// name for messages.
std::string netrcFile();
std::string netrcName(const std::string& file);

// Lists the collection into `listed`: 0, or the status after the message
// (kExitError: unreachable, the login refused, no listing). `shownUrl`:
// the URL as typed, without its password, fit for a terminal; `kind`:
// "calendar" or "task list", for the messages.
int listCollection(HttpClient& http, const Collection& collection, const std::string& shownUrl,
                   const std::string& kind, DavListing& listed);

struct StepCounts {
  int created = 0, replaced = 0, removed = 0, failures = 0;
};
// The plan's steps, and its resources left alone said (a failure where the
// plan needed them changed); `verb` names the work on the progress line
// ("publishing"), `component` what the collection holds ("an event").
StepCounts makeRequests(HttpClient& http, const Collection& collection, const PublishPlan& plan,
                        const char* verb, const char* component);

}  // namespace duemark
