/*
 * Turns a multistatus XML answer into a list of resources. Expat calls the three handlers as it
 * meets tags and text; they share one Reader, which remembers the depth at which the open
 * response, propstat, error and value began, so that an end tag closes the right one. Properties
 * are gathered in a propstat's own copy first and reach the response only when that propstat's
 * status proves to be 200.
 */
#include "publish/dav_listing.h"

#include <expat.h>

#include <climits>
#include <memory>

#include "console/trimmed.h"

namespace duemark {

namespace {

// Element names as expat gives them with namespaces: URI, space, local name.
constexpr std::string_view kResponse = "DAV: response", kHref = "DAV: href",
                           kPropstat = "DAV: propstat", kStatus = "DAV: status",
                           kError = "DAV: error", kEtag = "DAV: getetag",
                           kCalendarData = "urn:ietf:params:xml:ns:caldav calendar-data";

enum class Field { None, Href, Status, Etag, CalendarData };

// The root element has depth 1, which leaves 0 free for "not inside". In a usual answer the
// response is at 2, its propstat at 3, prop at 4 and getetag at 5.
struct Reader {
  DavListing listing;
  int depth = 0;
  int responseDepth = 0;  // 0: not inside a response
  int propstatDepth = 0;
  int errorDepth = 0;  // 0: not inside the response's own error
  ListedResource response;
  ListedResource propstat;  // etag and calendar-data of the current propstat
  std::string status;
  Field field = Field::None;
  int fieldDepth = 0;
  std::string* text = nullptr;
};

// A 200 status line: "HTTP/1.1 200 OK".
bool isOk(std::string_view status) {
  // A propstat that had no status leaves this empty, which has no space and so is not ok.
  const std::size_t space = status.find(' ');
  return space != std::string_view::npos && status.substr(space + 1).starts_with("200");
}

// XML's white space, around an href or an ETag.
constexpr std::string_view kXmlSpace = " \t\r\n";

void onStart(void* data, const XML_Char* name, const XML_Char**) {
  auto& r = *static_cast<Reader*>(data);
  ++r.depth;
  const std::string_view element = name;
  // The depth is counted before this return, since onEnd takes one off for the skipped element
  // too.
  if (r.field != Field::None) return;  // markup inside a value is not read
  if (element == kResponse && r.responseDepth == 0) {
    r.responseDepth = r.depth;
    r.response = ListedResource{};
  } else if (r.responseDepth == 0) {
    return;
  } else if (element == kPropstat && r.propstatDepth == 0) {
    r.propstatDepth = r.depth;
    r.propstat = ListedResource{};
    r.status.clear();
  } else if (element == kHref && r.propstatDepth == 0 && r.depth == r.responseDepth + 1) {
    // Only a direct child of the response counts, so an href nested in a property or in the error
    // does not replace the resource's own.
    r.field = Field::Href;
    r.text = &r.response.href;
  } else if (element == kStatus && r.propstatDepth != 0 && r.depth == r.propstatDepth + 1) {
    r.field = Field::Status;
    r.text = &r.status;
  } else if (element == kStatus && r.propstatDepth == 0 && r.depth == r.responseDepth + 1) {
    r.field = Field::Status;
    r.text = &r.response.status;
  } else if (element == kError && r.propstatDepth == 0 && r.depth == r.responseDepth + 1) {
    // The error's first child names the condition; later ones find it filled and are passed over.
    r.errorDepth = r.depth;
  } else if (r.errorDepth != 0 && r.depth == r.errorDepth + 1 && r.response.condition.empty()) {
    // The condition's local name, after the namespace and the separator.
    r.response.condition = std::string(element.substr(element.rfind(' ') + 1));
  } else if (element == kEtag && r.propstatDepth != 0) {
    r.field = Field::Etag;
    r.text = &r.propstat.etag;
  } else if (element == kCalendarData && r.propstatDepth != 0) {
    r.field = Field::CalendarData;
    r.text = &r.propstat.calendarData;
  }
  if (r.field != Field::None) {
    r.fieldDepth = r.depth;
    // A repeated element replaces the earlier value instead of being joined to it.
    r.text->clear();
  }
}

void onEnd(void* data, const XML_Char*) {
  auto& r = *static_cast<Reader*>(data);
  if (r.field != Field::None && r.depth == r.fieldDepth) {
    r.field = Field::None;
    r.text = nullptr;
  } else if (r.propstatDepth != 0 && r.depth == r.propstatDepth) {
    r.propstatDepth = 0;
    // The status may follow the properties, so the choice waits for the propstat's end. An empty
    // value does not wipe out one that an earlier 200 propstat gave.
    if (isOk(r.status)) {
      if (!r.propstat.etag.empty()) r.response.etag = std::move(r.propstat.etag);
      if (!r.propstat.calendarData.empty())
        r.response.calendarData = std::move(r.propstat.calendarData);
    }
  } else if (r.errorDepth != 0 && r.depth == r.errorDepth) {
    r.errorDepth = 0;
  } else if (r.responseDepth != 0 && r.depth == r.responseDepth) {
    r.responseDepth = 0;
    r.response.href = std::string(trimmed(r.response.href, kXmlSpace));
    r.response.etag = std::string(trimmed(r.response.etag, kXmlSpace));
    r.response.status = std::string(trimmed(r.response.status, kXmlSpace));
    // Without an href a response names no resource, so it is dropped.
    if (!r.response.href.empty()) r.listing.resources.push_back(std::move(r.response));
  }
  --r.depth;
}

void onText(void* data, const XML_Char* text, int length) {
  auto& r = *static_cast<Reader*>(data);
  // Expat may hand over one value in several calls, so the pieces are appended; between values
  // `text` is null and the white space there is ignored.
  if (r.text != nullptr) r.text->append(text, static_cast<std::size_t>(length));
}

}  // namespace

DavListing readMultistatus(std::string_view xml) {
  Reader reader;
  const std::unique_ptr<XML_ParserStruct, void (*)(XML_Parser)> parser(
      XML_ParserCreateNS("UTF-8", ' '), XML_ParserFree);
  if (!parser) {
    reader.listing.read = Result::failure("out of memory");
    return reader.listing;
  }
  XML_SetUserData(parser.get(), &reader);
  XML_SetElementHandler(parser.get(), onStart, onEnd);
  XML_SetCharacterDataHandler(parser.get(), onText);
  // Fed in pieces that an int can count.
  constexpr std::size_t kPiece = 1 << 24;
  bool parsed = true;
  // The body runs once even for an empty text, which expat then reports as an error. A text of 40
  // MiB goes in as 16, 16 and 8 MiB, with only the last piece marked final.
  do {
    const std::string_view piece = xml.substr(0, kPiece);
    xml.remove_prefix(piece.size());
    parsed = XML_Parse(parser.get(), piece.data(), static_cast<int>(piece.size()), xml.empty()) ==
             XML_STATUS_OK;
  } while (parsed && !xml.empty());
  if (!parsed) {
    reader.listing.read =
        Result::failure(std::string(XML_ErrorString(XML_GetErrorCode(parser.get()))) + " at line " +
                        std::to_string(XML_GetCurrentLineNumber(parser.get())));
    // Responses completed before the error go too, so that a cut-off answer does not pass for a
    // short collection.
    reader.listing.resources.clear();
    return reader.listing;
  }
  return reader.listing;
}

}  // namespace duemark
