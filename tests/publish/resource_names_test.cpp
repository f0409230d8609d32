/*
 * Checks that a resource name gives back a UID only when it is a UID of this program with .ics
 * added, and that percent encoding can be undone.
 */
#include "publish/resource_names.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace duemark {
namespace {

TEST(ResourceNames, OnlyUidsOfOurOwnNamedAsResources) {
  EXPECT_EQ(publishedUid("20261222-524E54-0@duemark.ics"), "20261222-524E54-0@duemark");
  for (const char* name : {"20261222-524E54-0@duemark", "meeting.ics", "@duemark.ics",
                           "x@duemark.org.ics", "x@duemark.ICS", "x@Duemark.ics"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(publishedUid(name), std::nullopt);
  }
}

TEST(ResourceNames, PercentEncodingKeepsOnlyUnreservedBytesAndTheAt) {
  EXPECT_EQ(percentEncoded("20261222-5C3B2C-0@duemark"), "20261222-5C3B2C-0@duemark");
  EXPECT_EQ(percentEncoded("a b/c%\x01\xe9"), "a%20b%2Fc%25%01%E9");
  EXPECT_EQ(percentDecoded(percentEncoded("a b/c%\x01\xe9")), "a b/c%\x01\xe9");
  EXPECT_EQ(percentDecoded("100%"), "100%");
  EXPECT_EQ(percentDecoded("%4"), "%4");
  // A % without two hex digits after it stays as it is, and decoding goes on behind it, so the
  // later %41 still becomes A.
  EXPECT_EQ(percentDecoded("%zz%41"), "%zzA");
}

}  // namespace
}  // namespace duemark
