/*
 * Checks the plan that brings a task list on the server in line with the tasks of the bills.
 * ours() makes digested resources and stored() makes entries of a listing. readTaskList() reads
 * the listing first; planTasks() then compares the result with our tasks and with the UIDs of the
 * bills still open. stepsOf() writes the steps as lines of text, so that kind, UID and order are
 * compared at once.
 */
#include "publish/task_plan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace duemark {
namespace {

const Collection& collection() {
  static const Collection kCollection = collectionOf("https://dav.example.net/alice/tasks/");
  return kCollection;
}

std::string todo(const std::string& uid, const std::string& lines) {
  return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VTODO\r\nUID:" + uid + "\r\n" + lines +
         "END:VTODO\r\nEND:VCALENDAR\r\n";
}

// Our tasks as the export has them, digested.
std::vector<CalendarResource> ours(const std::vector<std::pair<std::string, std::string>>& tasks) {
  // taskResources() takes two lists that belong together by index, so each pass of the loop adds
  // to both.
  std::vector<std::string> uids, texts;
  for (const auto& [uid, lines] : tasks) {
    uids.push_back(uid);
    texts.push_back(todo(uid, lines));
  }
  return taskResources(uids, texts);
}

ListedResource stored(const std::string& name, const std::string& text) {
  return {"/alice/tasks/" + name, "\"e-" + name + "\"", text, "", ""};
}

std::string stepsOf(const PublishPlan& plan) {
  std::string text;
  for (const PublishStep& step : plan.steps) {
    // The number of the kind picks the word, so this array must keep the order of the enum's
    // values.
    const char* kind[] = {"create", "replace", "delete"};
    text += std::string(kind[static_cast<int>(step.kind)]) + " " + step.uid + "\n";
  }
  return text;
}

constexpr const char *kA = "A-0@duemark", *kB = "B-0@duemark", *kC = "C-0@duemark",
                     *kD = "D-0@duemark";
const std::string kOpen = "SUMMARY:A $1.00\r\nDUE;VALUE=DATE:20270105\r\nSTATUS:NEEDS-ACTION\r\n";

TEST(TaskPlan, MakesWhatIsMissingPutsBackWhatChangedAndLeavesATickOfAnOpenBill) {
  const std::vector<CalendarResource> tasks =
      ours({{kA, kOpen}, {kB, kOpen}, {kC, kOpen}, {kD, kOpen}});
  EXPECT_NE(tasks[0].text.find("X-DUEMARK-DIGEST:" + tasks[0].digest + "\r\nEND:VTODO"),
            std::string::npos);
  // A's digest also goes into the listed B, C and E. F gets none, and that is why F is left alone
  // while E, which has no bill either, is deleted.
  const std::string digest = "X-DUEMARK-DIGEST:" + tasks[0].digest + "\r\n";
  const std::vector<ListedResource> listed{
      // A as published; B retitled on the phone; C ticked; E of a bill gone;
      // another client's task, and one named like ours without our digest.
      stored("A-0@duemark.ics", todo(kA, kOpen + digest)),
      stored("B-0@duemark.ics", todo(kB,
                                     "SUMMARY:Rent\r\nDUE;VALUE=DATE:20270105\r\n"
                                     "STATUS:NEEDS-ACTION\r\n" +
                                         digest)),
      stored("C-0@duemark.ics", todo(kC, kOpen + "COMPLETED:20270102T100000Z\r\n" + digest)),
      stored("E-0@duemark.ics", todo("E-0@duemark", kOpen + digest)),
      stored("milk.ics", todo("milk@example.org", "STATUS:COMPLETED\r\n")),
      stored("F-0@duemark.ics", todo("F-0@duemark", "STATUS:COMPLETED\r\n")),
  };
  const TaskList list = readTaskList(listed, collection());
  EXPECT_FALSE(list.eventFound);
  ASSERT_EQ(list.ticks.size(), 1u);  // C alone: the others' ticks are not ours
  EXPECT_EQ(list.ticks[0].uid, kC);
  EXPECT_EQ(list.ticks[0].due, "20270105");
  EXPECT_EQ(list.ticks[0].title, "A $1.00");
  // 10:00 UTC falls on 2 January in zones from UTC-10 to UTC+13, so the day does not hang on where
  // in that range the test runs.
  EXPECT_EQ(list.ticks[0].completedOn, (CalendarDate{1, 2, 2027}));

  // The second list names the bills still open. C is in it, so its tick is kept and not
  // overwritten with an open task.
  const PublishPlan plan = planTasks(tasks, {kA, kB, kC, kD}, list);
  // Creates and replaces follow the order of tasks; the delete comes last, as E is in the listing
  // but not in tasks.
  EXPECT_EQ(stepsOf(plan), "replace B-0@duemark\ncreate D-0@duemark\ndelete E-0@duemark\n");
  EXPECT_EQ(plan.unchanged, 2);  // A, and C left as it is
  ASSERT_EQ(plan.leftAlone.size(), 1u);
  EXPECT_EQ(plan.leftAlone[0].name, "F-0@duemark.ics");
  EXPECT_FALSE(plan.leftAlone[0].wanted);

  // Once C's bill is paid here, its task is ours to put right.
  EXPECT_EQ(stepsOf(planTasks(tasks, {kA, kB, kD}, list)),
            "replace B-0@duemark\nreplace C-0@duemark\ncreate D-0@duemark\ndelete E-0@duemark\n");
}

TEST(TaskPlan, AListHoldingThisProgramsEventsIsFound) {
  const std::vector<ListedResource> listed{
      stored("A-0@duemark.ics",
             "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:A-0@duemark\r\n"
             "X-DUEMARK-DIGEST:0123\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")};
  // The digest 0123 matches no task here: it is enough that the event has one and is named like
  // ours.
  const TaskList list = readTaskList(listed, collection());
  ASSERT_TRUE(list.eventFound);
  EXPECT_EQ(*list.eventFound, "A-0@duemark.ics");
  EXPECT_TRUE(list.ticks.empty());
  // Another client's event named otherwise is no reason to refuse.
  EXPECT_FALSE(readTaskList({stored("x.ics",
                                    "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:x\r\n"
                                    "END:VEVENT\r\nEND:VCALENDAR\r\n")},
                            collection())
                   .eventFound);
}

}  // namespace
}  // namespace duemark
