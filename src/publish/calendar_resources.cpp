/*
 * Cuts an export into one stand-alone calendar per event: the text before the first event is the
 * shared header, and each event is copied behind it with its uid and a digest line. The digest is
 * taken before that line is added, so it does not cover itself.
 */
#include "publish/calendar_resources.h"

#include "console/digest_text.h"
#include "publish/ical_lines.h"

namespace duemark {

namespace {

constexpr std::string_view kBegin = "BEGIN:VEVENT\r\n", kEnd = "END:VEVENT\r\n";

// The digest only needs to tell this program's own events apart from the
// same events as they were last published: their lines but the stamp.
std::string digestOf(std::string_view event) {
  TextDigest digest;
  std::size_t at = 0;
  while (at < event.size()) {
    // A last line without CRLF runs to the end of the event, so `at` still reaches the size and
    // the loop ends.
    std::size_t end = event.find("\r\n", at);
    end = end == std::string_view::npos ? event.size() : end + 2;
    const std::string_view line = event.substr(at, end - at);
    if (!line.starts_with("DTSTAMP:")) digest.add(line);
    at = end;
  }
  return digest.text();
}

}  // namespace

std::vector<CalendarResource> splitExport(std::string_view exportText) {
  std::vector<CalendarResource> resources;
  const std::size_t first = exportText.find(kBegin);
  if (first == std::string_view::npos) return resources;
  const std::string_view header = exportText.substr(0, first);
  std::size_t at = first;
  // Events must follow each other directly: the first other text, such as END:VCALENDAR, ends the
  // walk, and an event without its END line is dropped.
  while (exportText.substr(at).starts_with(kBegin)) {
    const std::size_t end = exportText.find(kEnd, at);
    if (end == std::string_view::npos) break;
    const std::string_view event = exportText.substr(at, end - at);  // without END:VEVENT
    CalendarResource& resource = resources.emplace_back();
    for (const std::string& line : unfoldedLines(event)) {
      if (line.starts_with("UID:")) {
        resource.uid = line.substr(4);
        break;
      }
    }
    resource.digest = digestOf(event);
    resource.text.reserve(header.size() + event.size() + 64);
    resource.text.append(header).append(event);
    resource.text.append(kDigestProperty).append(":").append(resource.digest).append("\r\n");
    resource.text.append(kEnd).append("END:VCALENDAR\r\n");
    at = end + kEnd.size();
  }
  return resources;
}

}  // namespace duemark
