#include "publish/server_component.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace duemark {
namespace {

TEST(ServerComponent, TheServersTextReadAsItMayBeReSerialized) {
  // Lower-case names, LF line ends, a folded digest, parameters, an alarm
  // with a UID of its own, a time zone beside the event.
  const std::optional<SoleComponent> event = soleComponent(
      "BEGIN:VCALENDAR\nBEGIN:VTIMEZONE\nTZID:X\nEND:VTIMEZONE\nbegin:vevent\n"
      "x-duemark-digest;x=1:0123456789\n abcdef\nuid:a@duemark\nBEGIN:VALARM\nUID:alarm-1\n"
      "X-DUEMARK-DIGEST:alarm\nEND:VALARM\nEND:vevent\nUID:outside@events\r\nEND:VCALENDAR\r\n",
      "VEVENT");
  ASSERT_TRUE(event.has_value());
  EXPECT_EQ(event->uid, "a@duemark");
  EXPECT_EQ(event->digest, "0123456789abcdef");
  const std::optional<SoleComponent> task = soleComponent(
      "BEGIN:VCALENDAR\r\nBEGIN:VTODO\r\nUID:t@duemark\r\nEND:VTODO\r\nEND:VCALENDAR\r\n", "VTODO");
  ASSERT_TRUE(task.has_value());
  EXPECT_EQ(task->uid, "t@duemark");
  EXPECT_EQ(task->digest, "");
}

TEST(ServerComponent, NoSoleComponentWhereTheResourceHoldsOtherThanOne) {
  const auto event = [](const std::string& uid) {
    return "BEGIN:VEVENT\r\nUID:" + uid + "\r\nX-DUEMARK-DIGEST:d\r\nEND:VEVENT\r\n";
  };
  const std::string open = "BEGIN:VCALENDAR\r\n", close = "END:VCALENDAR\r\n";
  const std::string cases[] = {
      "",
      open + close,
      // A recurring event: the master and an exception of one UID.
      open + event("r@duemark") +
          "BEGIN:VEVENT\r\nUID:r@duemark\r\nRECURRENCE-ID;VALUE=DATE:20270105\r\nEND:VEVENT\r\n" +
          close,
      open + event("a@duemark") + event("b@elsewhere") + close,
      open + event("a@duemark") + close + open + event("a@duemark") + close,
      open + event("a@duemark") + "BEGIN:VTODO\r\nUID:t\r\nEND:VTODO\r\n" + close,
      open + "BEGIN:VTODO\r\nUID:a@duemark\r\nEND:VTODO\r\n" + close,  // no event
      event("a@duemark"),                                              // no calendar around it
      open + event("a@duemark"),                                       // cut short
      open + "BEGIN:VEVENT\r\nUID:a@duemark\r\nEND:VCALENDAR\r\n",     // ended out of turn
      open + "BEGIN:VEVENT\r\nUID:a@duemark\r\nUID:b@duemark\r\nEND:VEVENT\r\n" + close,
      open + "BEGIN:VEVENT\r\nSUMMARY:no UID\r\nEND:VEVENT\r\n" + close,
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(soleComponent(text, "VEVENT").has_value());
  }
}

}  // namespace
}  // namespace duemark
