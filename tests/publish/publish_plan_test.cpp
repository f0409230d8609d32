/*
 * Checks planPublish, which compares the events to publish with a server's listing and yields
 * steps to create, replace or delete, a count of unchanged resources and a list of those left
 * alone. A listed resource is touched only if it is a direct member of the collection, is named
 * after its UID and holds a single event carrying a digest. The helpers build listings and turn a
 * plan into text, so one comparison covers content and order. Nothing is sent here.
 */
#include "publish/publish_plan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace duemark {
namespace {

const Collection& collection() {
  static const Collection kCollection = collectionOf("https://dav.example.net/alice/bills/");
  return kCollection;
}

// An empty digest leaves its line out, which makes the event look like another client's.
std::string eventText(const std::string& uid, const std::string& digest) {
  return "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:" + uid +
         (digest.empty() ? "" : "\r\nX-DUEMARK-DIGEST:" + digest) +
         "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
}

ListedResource listed(const std::string& href, const std::string& etag, const std::string& data) {
  return {href, etag, data, "", ""};
}

ListedResource held(const std::string& name, const std::string& uid, const std::string& digest) {
  return listed("/alice/bills/" + name, "\"etag-" + name + "\"", eventText(uid, digest));
}

// One line per step in plan order, so the tests pin the order as well.
std::string stepsOf(const PublishPlan& plan) {
  std::string text;
  for (const PublishStep& step : plan.steps) {
    // Indexed by the enumerator's value, so the words must stand in the order of the step kinds. A
    // new kind needs a word here, or the index runs past the end.
    const char* kind[] = {"create", "replace", "delete"};
    text += std::string(kind[static_cast<int>(step.kind)]) + " " + step.uid +
            (step.etag.empty() ? "" : " " + step.etag) + "\n";
  }
  return text;
}

// Any reason other than NotOurs prints as an unsafe etag, so a third reason would need its own
// text.
std::string leftAloneOf(const PublishPlan& plan) {
  std::string text;
  for (const LeftAlone& resource : plan.leftAlone) {
    text += std::string(resource.why == LeftAlone::Why::NotOurs ? "not ours " : "unsafe etag ") +
            resource.name + (resource.wanted ? " wanted" : "") + "\n";
  }
  return text;
}

TEST(PublishPlan, CreatesReplacesDeletesAndLeavesTheSame) {
  // UID, digest and text. The text stays empty because the digests decide whether an event has
  // changed.
  const std::vector<CalendarResource> events = {
      {"new@duemark", "d1", ""}, {"same@duemark", "d2", ""}, {"changed@duemark", "d3", ""}};
  const std::vector<ListedResource> listing = {
      held("same@duemark.ics", "same@duemark", "d2"),
      held("changed@duemark.ics", "changed@duemark", "old"),
      held("gone@duemark.ics", "gone@duemark", "d9"),
      listed("/alice/bills/", "\"c\"", ""),  // the collection itself
  };
  const PublishPlan plan = planPublish(events, listing, collection());
  // New and changed events come first, in the order of events; the delete for a resource no event
  // asks for follows.
  EXPECT_EQ(stepsOf(plan),
            "create new@duemark\n"
            "replace changed@duemark \"etag-changed@duemark.ics\"\n"
            "delete gone@duemark \"etag-gone@duemark.ics\"\n");
  EXPECT_EQ(plan.unchanged, 1);
  // The collection's own entry in the listing is skipped without being reported.
  EXPECT_EQ(leftAloneOf(plan), "");
  // A step points into the caller's events instead of copying, so that vector must outlive the
  // plan.
  EXPECT_EQ(plan.steps[0].event, &events[0]);
  EXPECT_EQ(plan.steps[1].event, &events[2]);
}

TEST(PublishPlan, OtherClientsResourcesAreNeverChangedOrDeleted) {
  // Both events want names the server already holds with foreign content. They may be neither
  // created nor replaced.
  const std::vector<CalendarResource> events = {{"taken@duemark", "d1", ""},
                                                {"recurring@duemark", "d1", ""}};
  const std::vector<ListedResource> listing = {
      held("meeting.ics", "meeting@example.org", ""),
      // Our UID under another name, and our kind of name holding another UID.
      held("renamed.ics", "old@duemark", "d"),
      held("other@duemark.ics", "someone@example.org", "d"),
      held("taken@duemark.ics", "someone@example.org", "d1"),
      // Named after its UID, but made by another client: no digest.
      held("X5@duemark.ics", "X5@duemark", ""),
      // Another client's recurring event: the master and an exception.
      listed("/alice/bills/recurring@duemark.ics", "\"r\"",
             "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:recurring@duemark\r\nX-DUEMARK-DIGEST:d\r\n"
             "END:VEVENT\r\nBEGIN:VEVENT\r\nUID:recurring@duemark\r\n"
             "RECURRENCE-ID;VALUE=DATE:20270105\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n"),
      // One of ours besides another event, a name with no event in it, and
      // one of ours in another collection.
      listed("/alice/bills/mixed@duemark.ics", "\"m\"",
             eventText("mixed@duemark", "d") + eventText("x@example.org", "d")),
      listed("/alice/bills/empty@duemark.ics", "\"e\"", "BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n"),
      listed("/alice/work/elsewhere@duemark.ics", "\"w\"", eventText("elsewhere@duemark", "d")),
  };
  const PublishPlan plan = planPublish(events, listing, collection());
  EXPECT_EQ(stepsOf(plan), "");
  EXPECT_EQ(leftAloneOf(plan),
            "not ours taken@duemark.ics wanted\n"
            "not ours recurring@duemark.ics wanted\n"
            "not ours other@duemark.ics\n"
            "not ours X5@duemark.ics\n"
            "not ours mixed@duemark.ics\n"
            "not ours empty@duemark.ics\n");
  EXPECT_EQ(plan.unchanged, 0);
}

TEST(PublishPlan, OnlyMembersOfTheCalendarItself) {
  const std::vector<CalendarResource> events = {{"a@duemark", "d", ""}};
  // The digest "old" differs from the event's "d". Any href accepted as a member therefore shows
  // up as a step: a replace for a@duemark, a delete for the rest.
  const auto ours = [](const std::string& href, const std::string& uid) {
    return listed(href, "\"1\"", eventText(uid, "old"));
  };
  const PublishPlan plan =
      planPublish(events,
                  {ours("https://dav.example.net/alice/bills/a%40duemark.ics", "a@duemark"),
                   ours("https://other.example/alice/bills/A4@duemark.ics", "A4@duemark"),
                   ours("https://dav.example.net:8443/alice/bills/A5@duemark.ics", "A5@duemark"),
                   ours("http://dav.example.net/alice/bills/A6@duemark.ics", "A6@duemark"),
                   ours("/alice%2Fbills%2FA7@duemark.ics", "A7@duemark"),
                   ours("//other.example/alice/bills/A8@duemark.ics", "A8@duemark"),
                   ours("HTTPS://DAV.example.net:443/alice/bills/A9@duemark.ics", "A9@duemark")},
                  collection());
  // A9 differs from the collection only in the case of scheme and host and in spelling out port
  // 443, so it is a member. The hrefs of A4 to A8 are not, and cause no step.
  EXPECT_EQ(stepsOf(plan),
            "replace a@duemark \"1\"\n"
            "delete A9@duemark \"1\"\n");
}

// The etag goes back in a request header, where a line break would end the header and let the rest
// pass as another request. Such a resource is reported instead of changed.
TEST(PublishPlan, AnEtagThatCouldBreakTheHeaderIsNeverSentBack) {
  const std::vector<CalendarResource> events = {
      {"changed@duemark", "new", ""}, {"same@duemark", "d", ""}, {"plain@duemark", "new", ""}};
  const auto ours = [](const std::string& uid, const std::string& digest, const std::string& etag) {
    return listed("/alice/bills/" + uid + ".ics", etag, eventText(uid, digest));
  };
  const PublishPlan plan = planPublish(
      events,
      {ours("changed@duemark", "old", "\"x\"\r\n\r\nDELETE /alice/bills/victim.ics HTTP/1.1"),
       ours("same@duemark", "d", "\"x\"\n"),  // nothing to change: no request, nothing said
       ours("gone@duemark", "d", ""), ours("bare@duemark", "d", "bare-word"),
       ours("weak@duemark", "d", "W/\"w 1\""), ours("plain@duemark", "old", "\"p\"")},
      collection());
  // A weak etag is accepted, even with a space between its quotes.
  EXPECT_EQ(stepsOf(plan),
            "replace plain@duemark \"p\"\n"
            "delete weak@duemark W/\"w 1\"\n");
  // An empty etag and a word without quotes are refused as well. "wanted" also marks gone and
  // bare, which no event asks for: here it stands for a delete that could not be planned.
  EXPECT_EQ(leftAloneOf(plan),
            "unsafe etag changed@duemark.ics wanted\n"
            "unsafe etag gone@duemark.ics wanted\n"
            "unsafe etag bare@duemark.ics wanted\n");
  // The report keeps the etag exactly as received, line breaks included, so whoever prints it has
  // to expect control characters.
  EXPECT_EQ(plan.leftAlone[0].etag, "\"x\"\r\n\r\nDELETE /alice/bills/victim.ics HTTP/1.1");
  EXPECT_EQ(plan.unchanged, 1);
}

}  // namespace
}  // namespace duemark
