/*
 * Gives planPublish a set of events and a server listing, and compares the resulting steps as
 * text. Digests decide between replacing and leaving alone, and a resource counts as ours only if
 * it lies in the collection and its name matches the single UID inside. An event whose name is
 * held by something else goes to taken instead of becoming a step.
 */
#include "publish/publish_plan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace duemark {
namespace {

constexpr const char* kCollection = "/alice/bills/";

std::string eventText(const std::string& uid, const std::string& digest) {
  return "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:" + uid + "\r\nX-DUEMARK-DIGEST:" + digest +
         "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
}

// The etag is built from the name, so the expected text shows which listed resource a step refers
// to.
ListedResource held(const std::string& name, const std::string& uid, const std::string& digest) {
  return {kCollection + name, "\"etag-" + name + "\"", eventText(uid, digest)};
}

std::string stepsOf(const PublishPlan& plan) {
  std::string text;
  for (const PublishStep& step : plan.steps) {
    // Indexed by the enum's value, so the order must follow that of the enumerators.
    const char* kind[] = {"create", "replace", "delete"};
    text += std::string(kind[static_cast<int>(step.kind)]) + " " + step.uid +
            (step.etag.empty() ? "" : " " + step.etag) + "\n";
  }
  return text;
}

TEST(PublishPlan, CreatesReplacesDeletesAndLeavesTheSame) {
  const std::vector<CalendarResource> events = {
      {"new@duemark", "d1", ""}, {"same@duemark", "d2", ""}, {"changed@duemark", "d3", ""}};
  const std::vector<ListedResource> listed = {
      held("same@duemark.ics", "same@duemark", "d2"),
      held("changed@duemark.ics", "changed@duemark", "old"),
      held("gone@duemark.ics", "gone@duemark", "d9"),
      {"/alice/bills/", "\"c\"", ""},  // the collection itself
  };
  const PublishPlan plan = planPublish(events, listed, kCollection);
  // The created event has no etag, as nothing is listed for it yet; the one with equal digests d2
  // yields no step, only the unchanged count.
  EXPECT_EQ(stepsOf(plan),
            "create new@duemark\n"
            "replace changed@duemark \"etag-changed@duemark.ics\"\n"
            "delete gone@duemark \"etag-gone@duemark.ics\"\n");
  EXPECT_EQ(plan.unchanged, 1);
  EXPECT_TRUE(plan.taken.empty());
  // Steps point into events rather than at copies, so the vector must outlive the plan.
  EXPECT_EQ(plan.steps[0].event, &events[0]);
  EXPECT_EQ(plan.steps[1].event, &events[2]);
}

TEST(PublishPlan, OtherClientsResourcesAreNeverChangedOrDeleted) {
  const std::vector<CalendarResource> events = {{"taken@duemark", "d1", ""}};
  const std::vector<ListedResource> listed = {
      held("meeting.ics", "meeting@example.org", ""),
      // Our UID under another name, and our kind of name holding another UID.
      held("renamed.ics", "old@duemark", "d"),
      held("other@duemark.ics", "someone@example.org", "d"),
      held("taken@duemark.ics", "someone@example.org", "d1"),
      // One of ours besides another event, a name with no event in it, and
      // one of ours in another collection.
      {"/alice/bills/mixed@duemark.ics", "\"m\"",
       eventText("mixed@duemark", "d") + eventText("x@example.org", "d")},
      {"/alice/bills/empty@duemark.ics", "\"e\"", "BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n"},
      {"/alice/work/elsewhere@duemark.ics", "\"w\"", eventText("elsewhere@duemark", "d")},
  };
  const PublishPlan plan = planPublish(events, listed, kCollection);
  EXPECT_EQ(stepsOf(plan), "");
  // The digests agree (d1), yet the UID inside is another's, so the event is neither unchanged nor
  // created.
  EXPECT_EQ(plan.taken, std::vector<std::string>{"taken@duemark"});
  EXPECT_EQ(plan.unchanged, 0);
}

TEST(PublishPlan, HrefsComparedDecoded) {
  const std::vector<CalendarResource> events = {{"a@duemark", "d", ""}};
  const PublishPlan plan = planPublish(
      events, {{"https://dav.example.net/alice/bills/a%40duemark.ics", "\"1\"", eventText("a@duemark", "d")}},
      kCollection);
  EXPECT_EQ(stepsOf(plan), "");
  EXPECT_EQ(plan.unchanged, 1);
}

}  // namespace
}  // namespace duemark
