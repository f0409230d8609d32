/*
 * Checks readMultistatus, which turns a WebDAV multistatus reply into a list of resources with
 * href, etag, calendar data, status and error condition. Elements are recognised by namespace and
 * local name, so the prefix a server picks does not matter. The tests feed literal XML and read
 * the list back. A reply that cannot be parsed gives a failed status with a message and no
 * resources.
 */
#include "publish/dav_listing.h"

#include <gtest/gtest.h>

#include <string>

namespace duemark {
namespace {

TEST(DavListing, ResponsesWithTheirEtagAndCalendarData) {
  // Radicale's prefixes, then another server's default namespace and CDATA.
  const DavListing listing = readMultistatus(R"(<?xml version='1.0' encoding='utf-8'?>
<multistatus xmlns="DAV:" xmlns:C="urn:ietf:params:xml:ns:caldav">
  <response><href>/alice/bills/a%40duemark.ics</href>
    <propstat><prop><getetag>"e1"</getetag>
      <C:calendar-data>BEGIN:VCALENDAR&#13;
END:VCALENDAR&#13;
</C:calendar-data></prop><status>HTTP/1.1 200 OK</status></propstat></response>
  <x:response xmlns:x="DAV:"><x:href> /alice/bills/b.ics </x:href>
    <x:propstat><x:prop><x:getetag>W/"e2"</x:getetag>
      <cal:calendar-data xmlns:cal="urn:ietf:params:xml:ns:caldav"><![CDATA[BEGIN:VCALENDAR
]]></cal:calendar-data></x:prop><x:status>HTTP/1.1 200 OK</x:status></x:propstat></x:response>
</multistatus>)");
  ASSERT_TRUE(listing.read.ok()) << listing.read.message();
  // Stops the test before the entries are indexed.
  ASSERT_EQ(listing.resources.size(), 2u);
  // The href keeps its percent-encoding; decoding is left to memberName.
  EXPECT_EQ(listing.resources[0].href, "/alice/bills/a%40duemark.ics");
  // The quotes belong to the etag and must be kept, since the value goes back to the server as it
  // came.
  EXPECT_EQ(listing.resources[0].etag, "\"e1\"");
  // &#13; is a carriage return. XML parsers turn a literal CR LF into a bare LF, so a server has
  // to write the CR this way for it to arrive.
  EXPECT_EQ(listing.resources[0].calendarData, "BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n");
  // The spaces around the href in the reply are trimmed.
  EXPECT_EQ(listing.resources[1].href, "/alice/bills/b.ics");
  EXPECT_EQ(listing.resources[1].etag, "W/\"e2\"");
  EXPECT_EQ(listing.resources[1].calendarData, "BEGIN:VCALENDAR\n");
}

// Properties count only from a propstat whose status is a success, and only in the DAV: or CalDAV
// namespace.
TEST(DavListing, NamesInOtherNamespacesAndFailedPropertiesAreNotTaken) {
  const DavListing listing = readMultistatus(R"(<d:multistatus xmlns:d="DAV:"
    xmlns:c="urn:ietf:params:xml:ns:caldav" xmlns:o="urn:other">
  <d:response><d:href>/c/x.ics</d:href>
    <d:propstat><d:prop><d:getetag>"good"</d:getetag></d:prop>
      <d:status>HTTP/1.1 200 OK</d:status></d:propstat>
    <d:propstat><d:prop><c:calendar-data>not this</c:calendar-data></d:prop>
      <d:status>HTTP/1.1 404 Not Found</d:status></d:propstat>
    <d:propstat><d:prop><o:getetag>"other"</o:getetag><o:href>/not/this</o:href></d:prop>
      <d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>
  <o:response><d:href>/c/not-a-response.ics</d:href></o:response>
  <d:response><d:href> </d:href></d:response>
  <d:response><d:propstat><d:prop><d:getetag>"no href"</d:getetag></d:prop>
      <d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>
</d:multistatus>)");
  ASSERT_TRUE(listing.read.ok()) << listing.read.message();
  // Three of the four response elements drop out: one is in another namespace, one has a blank
  // href and one has none.
  ASSERT_EQ(listing.resources.size(), 1u);
  EXPECT_EQ(listing.resources[0].href, "/c/x.ics");
  // The later getetag from urn:other came with status 200 too, yet must not overwrite this one.
  EXPECT_EQ(listing.resources[0].etag, "\"good\"");
  // The calendar data stood in the propstat that answered 404.
  EXPECT_EQ(listing.resources[0].calendarData, "");
}

TEST(DavListing, AResponsesOwnStatusAndTheConditionItsErrorNames) {
  const DavListing listing = readMultistatus(R"(<D:multistatus xmlns:D="DAV:"
    xmlns:C="urn:ietf:params:xml:ns:caldav">
  <D:response><D:href>/c/a.ics</D:href><D:status> HTTP/1.1 412 Precondition Failed </D:status>
    <D:error><C:no-uid-conflict><D:href>/c/b.ics</D:href></C:no-uid-conflict><C:other/></D:error>
  </D:response>
  <D:response><D:href>/c/b.ics</D:href>
    <D:propstat><D:prop><D:getetag>"e"</D:getetag></D:prop>
      <D:status>HTTP/1.1 200 OK</D:status></D:propstat></D:response>
</D:multistatus>)");
  ASSERT_TRUE(listing.read.ok()) << listing.read.message();
  ASSERT_EQ(listing.resources.size(), 2u);
  // The href nested inside the error, /c/b.ics, must not replace the response's own.
  EXPECT_EQ(listing.resources[0].href, "/c/a.ics");
  EXPECT_EQ(listing.resources[0].status, "HTTP/1.1 412 Precondition Failed");
  // The local name of the first element inside the error; the second, C:other, is passed over.
  EXPECT_EQ(listing.resources[0].condition, "no-uid-conflict");
  EXPECT_EQ(listing.resources[1].status, "");  // a propstat's status is not the response's
  EXPECT_EQ(listing.resources[1].condition, "");
  EXPECT_EQ(listing.resources[1].etag, "\"e\"");
}

TEST(DavListing, TextThatIsNoXmlIsRefused) {
  // In turn: nothing at all, an element left open, plain text, an end tag that does not match, and
  // a prefix never declared, which is an error once namespaces are resolved.
  for (const char* text : {"", "<multistatus xmlns=\"DAV:\">", "HTTP/1.1 500 oops",
                           "<a:b xmlns:a=\"DAV:\"></a:c>", "<x:y>undeclared prefix</x:y>"}) {
    SCOPED_TRACE(text);
    const DavListing listing = readMultistatus(text);
    EXPECT_FALSE(listing.read.ok());
    EXPECT_FALSE(listing.read.message().empty());
    EXPECT_TRUE(listing.resources.empty());
  }
}

// Entity a holds ten characters and each further one repeats the one before ten times, so &j;
// would expand to 10^10 characters. The reader has to refuse it instead of expanding it.
TEST(DavListing, EntityExpansionIsRefused) {
  std::string bomb = "<?xml version=\"1.0\"?><!DOCTYPE d [<!ENTITY a \"aaaaaaaaaa\">";
  for (char level = 'b'; level <= 'j'; ++level) {
    bomb += std::string("<!ENTITY ") + level + " \"";
    // Refers ten times to the entity one letter earlier: b is made of a, c of b.
    for (int i = 0; i < 10; ++i) bomb += std::string("&") + char(level - 1) + ";";
    bomb += "\">";
  }
  bomb += "]><multistatus xmlns=\"DAV:\"><response><href>&j;</href></response></multistatus>";
  const DavListing listing = readMultistatus(bomb);
  EXPECT_FALSE(listing.read.ok());
}

}  // namespace
}  // namespace duemark
