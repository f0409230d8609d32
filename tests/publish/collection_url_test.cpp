/*
 * Checks collectionOf, which parses a typed calendar URL into scheme, host, port and path or says
 * why it is refused, and memberName, which decides whether an href from a server names a direct
 * member of that collection. The second works on the result of the first. Each href is compared
 * part by part with the collection, and the outcome is the decoded last segment or nothing.
 */
#include "publish/collection_url.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace duemark {
namespace {

// The scheme is put in lower case, the host stays as typed, a missing port follows from the
// scheme, and the path gains its closing slash.
TEST(CollectionUrl, TheTypedUrlMadeWhole) {
  const Collection collection = collectionOf("HTTPS://Dav.Example.net/alice/bills");
  ASSERT_TRUE(collection.usable.ok()) << collection.usable.message();
  EXPECT_EQ(collection.scheme, "https");
  EXPECT_EQ(collection.host, "Dav.Example.net");
  EXPECT_EQ(collection.port, 443);
  EXPECT_EQ(collection.path, "/alice/bills/");
  EXPECT_EQ(collection.url, "https://Dav.Example.net/alice/bills/");
  EXPECT_EQ(collectionOf("http://127.0.0.1:5232/a/").port, 5232);
  // The brackets of an IPv6 address stay part of the host; without them its colons would run into
  // the port's.
  EXPECT_EQ(collectionOf("http://[::1]/a/").host, "[::1]");
  // The reason is compared word for word. Port 99999 is above 65535, so that text does not count
  // as a URL at all.
  const struct {
    const char* url;
    const char* why;
  } refused[] = {
      {"ftp://h/c/", "it is neither http:// nor https://"},
      {"https://ann:pw@h/c/", "a login belongs in ~/.netrc, never in the URL"},
      {"https://ann@h/c/", "a login belongs in ~/.netrc, never in the URL"},
      {"https://h/c/?x=1", "a calendar's URL has no query or fragment"},
      {"https://h/c/#x", "a calendar's URL has no query or fragment"},
      {"https://h:99999/c/", "it is not a URL"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(collectionOf(c.url).usable.message(), c.why);
  }
}

TEST(CollectionUrl, MembersOfTheCollectionAlone) {
  const Collection collection = collectionOf("https://dav.example.net/alice/bills/");
  // The path is split at its slashes before the segments are decoded. So b%69lls matches bills,
  // but /alice%2Fbills%2Fz.ics stays one segment and matches nothing. A name that decodes to
  // something with a slash, or to "..", is refused as well.
  const struct {
    const char* href;
    // Empty when the href is no member of the collection.
    std::optional<std::string> name;
  } cases[] = {
      {"/alice/bills/a@duemark.ics", "a@duemark.ics"},
      {"/alice/bills/a%40duemark.ics", "a@duemark.ics"},
      {"https://dav.example.net/alice/bills/x%2Cy.ics", "x,y.ics"},
      {"HTTPS://DAV.EXAMPLE.NET:443/alice/bills/z.ics", "z.ics"},  // case, the default port
      {"/alice/b%69lls/z.ics", "z.ics"},                           // encoded where ours is not
      {"/alice/bills/", std::nullopt},                             // the collection itself
      {"/alice/bills", std::nullopt},
      {"/alice/bills/sub/z.ics", std::nullopt},
      {"/alice/bills/z.ics/", std::nullopt},
      {"/alice/bills2/z.ics", std::nullopt},  // a longer name, not a member
      {"/bob/bills/z.ics", std::nullopt},
      {"/alice//bills/z.ics", std::nullopt},
      {"/alice/bills/a%2Fb.ics", std::nullopt},  // a name that holds a slash
      {"/alice%2Fbills%2Fz.ics", std::nullopt},  // one segment, not three
      {"/alice%2Fbills/z.ics", std::nullopt},
      {"/alice/bills/..", std::nullopt},
      {"/alice/bills/%2E%2E", std::nullopt},
      {"/alice/x/../bills/z.ics", std::nullopt},  // not resolved: not the calendar's segments
      {"/alice/bills/z.ics?x=1", std::nullopt},
      {"/alice/bills/z.ics#x", std::nullopt},
      {"http://dav.example.net/alice/bills/z.ics", std::nullopt},  // another scheme
      {"https://other.example/alice/bills/z.ics", std::nullopt},   // another host
      {"https://dav.example.net.other.example/alice/bills/z.ics", std::nullopt},
      {"https://dav.example.net:8443/alice/bills/z.ics", std::nullopt},  // another port
      {"https://dav.example.net:/alice/bills/z.ics", std::nullopt},
      {"https://dav.example.net:x/alice/bills/z.ics", std::nullopt},
      {"https://ann@dav.example.net/alice/bills/z.ics", std::nullopt},
      {"https://other.example@dav.example.net/alice/bills/z.ics", std::nullopt},
      {"//dav.example.net/alice/bills/z.ics", std::nullopt},  // no scheme
      {"z.ics", std::nullopt},
      {"https://dav.example.net", std::nullopt},
      {"https://dav.example.net?/alice/bills/z.ics", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.href);
    EXPECT_EQ(memberName(c.href, collection), c.name);
  }
  // The collection's own path may be percent-encoded too; both sides are then compared alike.
  EXPECT_EQ(memberName("/cal%20one/e.ics", collectionOf("http://h/cal%20one/")), "e.ics");
  // A URL without a path stands for the root, so /e.ics is a direct member.
  EXPECT_EQ(memberName("/e.ics", collectionOf("http://h")), "e.ics");
  // With a port given, an absolute href has to carry the same one.
  const Collection local = collectionOf("http://127.0.0.1:16001/path/cal/");
  EXPECT_EQ(memberName("http://127.0.0.1:16001/path/cal/A5@duemark.ics", local), "A5@duemark.ics");
  EXPECT_EQ(memberName("http://127.0.0.2:16001/path/cal/A5@duemark.ics", local), std::nullopt);
  // No port means 80 for http, which is not 16001.
  EXPECT_EQ(memberName("http://127.0.0.1/path/cal/A5@duemark.ics", local), std::nullopt);
  const Collection v6 = collectionOf("http://[::1]:5232/c/");
  EXPECT_EQ(memberName("http://[::1]:5232/c/e.ics", v6), "e.ics");
  EXPECT_EQ(memberName("http://[::1]/c/e.ics", v6), std::nullopt);
  // The bracket is never closed, so no host can be read and the href is refused.
  EXPECT_EQ(memberName("http://[::1:5232/c/e.ics", v6), std::nullopt);
}

}  // namespace
}  // namespace duemark
