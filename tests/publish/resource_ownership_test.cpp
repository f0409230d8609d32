/*
 * Checks when a stored calendar resource counts as this program's own. ownComponent() gets the
 * resource's name, its text and the kind of component wanted, and gives the UID and digest only if
 * name, UID, digest and kind fit together. The texts are put together by component() and
 * calendar(), and the refused cases each break one of these conditions or hold more than the one
 * component.
 */
#include "publish/resource_ownership.h"

#include <gtest/gtest.h>

#include <string>

namespace duemark {
namespace {

std::string calendar(const std::string& components) {
  return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n" + components + "END:VCALENDAR\r\n";
}

// An empty digest leaves the whole X-DUEMARK-DIGEST line out, which is how a case builds another
// client's component.
std::string component(const char* kind, const std::string& uid, const char* digest) {
  return std::string("BEGIN:") + kind + "\r\nUID:" + uid + "\r\n" +
         (*digest != '\0' ? std::string("X-DUEMARK-DIGEST:") + digest + "\r\n" : "") +
         "END:" + kind + "\r\n";
}

TEST(ResourceOwnership, OursIsNamedAfterTheUidOfItsOneComponentWithOurDigest) {
  const std::string ours = calendar(component("VEVENT", "a@duemark", "d1"));
  const std::optional<SoleComponent> held = ownComponent("a@duemark.ics", ours, "VEVENT");
  ASSERT_TRUE(held.has_value());
  EXPECT_EQ(held->uid, "a@duemark");
  EXPECT_EQ(held->digest, "d1");
  EXPECT_TRUE(
      ownComponent("t@duemark.ics", calendar(component("VTODO", "t@duemark", "d")), "VTODO"));

  // In a.ics the name and the UID agree, so what is lacking is the @duemark ending. The recurring
  // event has the right UID and a digest in both of its components and is refused for being two. A
  // digest inside the alarm does not count as the event's.
  const struct {
    const char* why;
    std::string name, text;
    const char* kind;
  } notOurs[] = {
      {"no digest: another client's", "X5@duemark.ics",
       calendar(component("VEVENT", "X5@duemark", "")), "VEVENT"},
      {"a recurring event", "r@duemark.ics",
       calendar(component("VEVENT", "r@duemark", "d") +
                "BEGIN:VEVENT\r\nUID:r@duemark\r\nRECURRENCE-ID;VALUE=DATE:20270105\r\n"
                "X-DUEMARK-DIGEST:d\r\nEND:VEVENT\r\n"),
       "VEVENT"},
      {"another UID", "a@duemark.ics", calendar(component("VEVENT", "b@duemark", "d")), "VEVENT"},
      {"a name not ours", "a.ics", calendar(component("VEVENT", "a", "d")), "VEVENT"},
      {"under another name", "b@duemark.ics", ours, "VEVENT"},
      {"the UID in another case", "A@duemark.ics", ours, "VEVENT"},
      {"another kind of component", "a@duemark.ics", ours, "VTODO"},
      {"a task beside the event", "a@duemark.ics",
       calendar(component("VEVENT", "a@duemark", "d") + component("VTODO", "t@duemark", "d")),
       "VEVENT"},
      {"the digest only in an alarm", "a@duemark.ics",
       calendar("BEGIN:VEVENT\r\nUID:a@duemark\r\nBEGIN:VALARM\r\nX-DUEMARK-DIGEST:d\r\n"
                "END:VALARM\r\nEND:VEVENT\r\n"),
       "VEVENT"},
      {"no text", "a@duemark.ics", "", "VEVENT"},
  };
  for (const auto& c : notOurs) {
    SCOPED_TRACE(c.why);
    EXPECT_FALSE(ownComponent(c.name, c.text, c.kind).has_value());
  }
}

}  // namespace
}  // namespace duemark
