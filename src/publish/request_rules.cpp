/*
 * Decides which ETags may go into a request, and reads an answer as done or not. outcomeOf judges
 * a plain answer by its status alone; for a 207 it turns each inner status line into an outcome
 * with fromStatusLine and lets the first one not done speak for the whole.
 */
#include "publish/request_rules.h"

#include "console/decimal_digits.h"
#include "console/terminal_text.h"
#include "publish/dav_listing.h"

namespace duemark {

namespace {

bool isDone(long status) { return status == 200 || status == 201 || status == 204; }

// The code and reason of a status line ("HTTP/1.1 412 Precondition Failed");
// status 0 when it has no three-digit code.
RequestOutcome fromStatusLine(std::string_view line) {
  RequestOutcome outcome;
  const std::size_t space = line.find(' ');
  const int code = space == std::string_view::npos ? -1 : digitsAt(line, space + 1, 3);
  // In "HTTP/1.1 412 Precondition Failed" the space is at 8, the code at 9 to 11, and index 12
  // must be a blank or the end, so "4123" is refused.
  if (code >= 0 && (line.size() == space + 4 || line[space + 4] == ' ')) {
    outcome.status = code;
    outcome.done = isDone(outcome.status);
    outcome.text = terminalText(line.substr(space + 1));
  } else {
    outcome.text = "a status that cannot be read (" + terminalText(line) + ")";
  }
  return outcome;
}

}  // namespace

bool isSafeEtag(std::string_view etag) {
  if (etag.starts_with("W/")) etag.remove_prefix(2);
  // A lone quote would be both front and back, hence the size test.
  if (etag.size() < 2 || etag.front() != '"' || etag.back() != '"') return false;
  for (const char ch : etag.substr(1, etag.size() - 2))
    if (ch < 0x20 || ch > 0x7E || ch == '"') return false;
  return true;
}

RequestOutcome outcomeOf(const HttpResponse& answer) {
  RequestOutcome outcome;
  outcome.status = answer.status;
  outcome.text = std::to_string(answer.status) + " " + terminalText(answer.reason);
  if (answer.status != 207) {
    outcome.done = isDone(answer.status);
    return outcome;
  }
  const DavListing inner = readMultistatus(answer.body);
  bool seen = false;
  for (const ListedResource& response : inner.resources) {
    if (response.status.empty()) continue;
    RequestOutcome said = fromStatusLine(response.status);
    if (!response.condition.empty()) said.text += ", " + terminalText(response.condition);
    // Once an outcome is not done, later ones cannot replace it: 200, 412, 500 gives 412.
    if (!seen || (outcome.done && !said.done)) outcome = said;
    seen = true;
  }
  if (!seen) {
    outcome.done = false;
    outcome.text += inner.read.ok()
                        ? ", with no status inside"
                        : ", which cannot be read: " + terminalText(inner.read.message());
  }
  return outcome;
}

}  // namespace duemark
