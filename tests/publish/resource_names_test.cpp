/*
 * Checks how a server's href becomes a member name, how that name becomes a UID, and how
 * percent-encoding is applied and undone.
 */
#include "publish/resource_names.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace duemark {
namespace {

TEST(ResourceNames, MembersOfTheCollectionAlone) {
  const struct {
    const char* href;
    std::optional<std::string> name;
  } cases[] = {
      {"/alice/bills/a@duemark.ics", "a@duemark.ics"},
      {"/alice/bills/a%40duemark.ics", "a@duemark.ics"},
      {"https://dav.example.net/alice/bills/x%2Cy.ics", "x,y.ics"},
      {"/alice/b%69lls/z.ics", "z.ics"},     // encoded where ours is not
      {"/alice/bills/", std::nullopt},       // the collection itself
      {"/alice/bills", std::nullopt},
      {"/alice/bills/sub/z.ics", std::nullopt},
      {"/alice/bills2/z.ics", std::nullopt},  // a longer name, not a member
      {"/bob/bills/z.ics", std::nullopt},
      {"/alice/bills/a%2Fb.ics", std::nullopt},  // decodes to a deeper path
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.href);
    // The href is compared in decoded form, so %69 matches i; a slash decoded from %2F likewise
    // makes the path too deep.
    EXPECT_EQ(memberName(c.href, "/alice/bills/"), c.name);
  }
  // The collection path is passed in decoded form.
  EXPECT_EQ(memberName("/cal%20one/e.ics", "/cal one/"), "e.ics");
}

TEST(ResourceNames, OnlyUidsOfOurOwnNamedAsResources) {
  EXPECT_EQ(publishedUid("20261222-524E54-0@duemark.ics"), "20261222-524E54-0@duemark");
  // Each name misses the exact, case-sensitive ending @duemark.ics or has nothing before it.
  for (const char* name : {"20261222-524E54-0@duemark", "meeting.ics", "@duemark.ics",
                           "x@duemark.org.ics", "x@duemark.ICS", "x@Duemark.ics"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(publishedUid(name), std::nullopt);
  }
}

TEST(ResourceNames, PercentEncodingKeepsOnlyUnreservedBytesAndTheAt) {
  EXPECT_EQ(percentEncoded("20261222-5C3B2C-0@duemark"), "20261222-5C3B2C-0@duemark");
  // The slash is encoded too, so the result is a single path segment.
  EXPECT_EQ(percentEncoded("a b/c%\x01\xe9"), "a%20b%2Fc%25%01%E9");
  EXPECT_EQ(percentDecoded(percentEncoded("a b/c%\x01\xe9")), "a b/c%\x01\xe9");
  // An incomplete or non-hexadecimal escape is kept as it stands, and decoding goes on after it.
  EXPECT_EQ(percentDecoded("100%"), "100%");
  EXPECT_EQ(percentDecoded("%4"), "%4");
  EXPECT_EQ(percentDecoded("%zz%41"), "%zzA");
}

}  // namespace
}  // namespace duemark
