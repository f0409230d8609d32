/*
 * Checks splitExport, which cuts an exported calendar into one complete calendar per event, with
 * the event's UID and a digest of its content. The tables go through exportCalendar first, so the
 * tests cover both steps together. The last test reads a resource back with soleComponent, the way
 * a copy fetched from a server would be read.
 */
#include "publish/calendar_resources.h"

#include <gtest/gtest.h>

#include <string>

#include "publish/server_component.h"
#include "reports/calendar_export.h"
#include "support/bill_rows.h"

namespace duemark {
namespace {

using test::tableOf;

// Stamp and version are fixed, so the exported text is the same on each run.
std::string exportOf(const BillTable& table, const char* stamp = "20261222T120000Z",
                     int remindDays = kDefaultRemindDays) {
  return exportCalendar(table, stamp, "1.0.0", remindDays).text;
}

TEST(CalendarResources, EachEventInACalendarOfItsOwnWithItsDigest) {
  const std::vector<CalendarResource> resources =
      splitExport(exportOf(tableOf({{"RNT", 450, 12, 22, 2026}, {"GAS", 12.5, 12, 23, 2026}})));
  ASSERT_EQ(resources.size(), 2u);
  // Due date, then the name's bytes in hex: R, N, T are 52, 4E, 54.
  EXPECT_EQ(resources[0].uid, "20261222-524E54-0@duemark");
  EXPECT_EQ(resources[1].uid, "20261223-474153-0@duemark");
  // The header lines are repeated around the single event. The digest is spliced in from the
  // result, so this pins where its line stands, not its value. DTEND is the day after, because the
  // end date is exclusive in iCalendar.
  EXPECT_EQ(
      resources[0].text,
      "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//duemark//duemark 1.0.0//EN\r\n"
      "CALSCALE:GREGORIAN\r\nBEGIN:VEVENT\r\nUID:20261222-524E54-0@duemark\r\n"
      "DTSTAMP:20261222T120000Z\r\nDTSTART;VALUE=DATE:20261222\r\n"
      "DTEND;VALUE=DATE:20261223\r\nSUMMARY:RNT $450.00\r\n"
      "DESCRIPTION:Bill RNT\\, $450.00\\, due Tue 2026-12-22\r\nTRANSP:TRANSPARENT\r\n"
      "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Bill RNT\\, $450.00\\, due Tue 2026-12-22\r\n"
      "TRIGGER:-P3D\r\nEND:VALARM\r\nX-DUEMARK-DIGEST:" +
          resources[0].digest + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
  EXPECT_EQ(resources[0].digest.size(), 16u);
  EXPECT_NE(resources[0].digest, resources[1].digest);
}

TEST(CalendarResources, TheDigestIgnoresTheStampAndFollowsTheContent) {
  const auto digest = [](float amount, const char* stamp, int remindDays = 3) {
    return splitExport(exportOf(tableOf({{"RNT", amount, 12, 22, 2026}}), stamp, remindDays))[0]
        .digest;
  };
  // planPublish takes equal digests as unchanged, so a digest that covered the stamp would make
  // every new export look changed.
  EXPECT_EQ(digest(450, "20261222T120000Z"), digest(450, "20270101T000000Z"));
  EXPECT_NE(digest(450, "20261222T120000Z"), digest(460, "20261222T120000Z"));
  // The reminder is part of the content: 3 days against 0.
  EXPECT_NE(digest(450, "20261222T120000Z"), digest(450, "20261222T120000Z", 0));
}

// iCalendar folds lines longer than 75 octets. This UID has 9 + 240 + 10 = 259 characters, so it
// spans several lines that must be joined again.
TEST(CalendarResources, AFoldedUidIsReadWhole) {
  const std::string longName(120, 'A');
  const std::vector<CalendarResource> resources =
      splitExport(exportOf(tableOf({{longName, 1, 1, 2, 2000}})));
  ASSERT_EQ(resources.size(), 1u);
  std::string hex;
  for (int i = 0; i < 120; ++i) hex += "41";
  EXPECT_EQ(resources[0].uid, "20000102-" + hex + "-0@duemark");
}

TEST(CalendarResources, NoEventsNoResources) {
  // A calendar without events, then no text at all: neither is an error.
  EXPECT_TRUE(splitExport(exportOf(tableOf({}))).empty());
  EXPECT_TRUE(splitExport("").empty());
}

TEST(CalendarResources, OurResourceReadsBackAsItsUidAndDigest) {
  const CalendarResource resource = splitExport(exportOf(tableOf({{"RNT", 450, 12, 22, 2026}})))[0];
  const std::optional<SoleComponent> event = soleComponent(resource.text, "VEVENT");
  ASSERT_TRUE(event.has_value());
  EXPECT_EQ(event->uid, resource.uid);
  EXPECT_EQ(event->digest, resource.digest);
  // Asking for a component type the text does not hold yields no value.
  EXPECT_FALSE(soleComponent(resource.text, "VTODO").has_value());
}

}  // namespace
}  // namespace duemark
