/*
 * Checks what is read out of a task as a calendar server holds it. readServerTask() turns the text
 * into a summary, a due day, a done flag and a meaning, which is a value to compare that stays
 * equal when the server only writes the task differently. completedDay() takes the completion time
 * from such a task and gives the local day. The last test changes the TZ of the process and puts
 * it back.
 */
#include "publish/server_task.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <string>

namespace duemark {
namespace {

// A task as this program writes it.
const std::string kOurs =
    "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//duemark//duemark 1.0.0//EN\r\n"
    "BEGIN:VTODO\r\nUID:20270105-524E54-0@duemark\r\nDTSTAMP:20270103T080000Z\r\n"
    "DUE;VALUE=DATE:20270105\r\nSUMMARY:R\\,T $450.00\r\n"
    "DESCRIPTION:Bill R\\,T\\, $450.00\\, due Tue 2027-01-05\r\nSTATUS:NEEDS-ACTION\r\n"
    "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Bill\r\nTRIGGER;RELATED=END:-P3D\r\n"
    "END:VALARM\r\nX-DUEMARK-DIGEST:0123456789abcdef\r\nEND:VTODO\r\nEND:VCALENDAR\r\n";

TEST(ServerTask, TheSameTaskStoredAnotherWayMeansTheSame) {
  // Re-serialized as a server may: other property order, LF line ends,
  // folded elsewhere, parameters in lower case and quoted, a comma left
  // unescaped, its own properties added, another DTSTAMP.
  const std::string stored =
      "BEGIN:VCALENDAR\nPRODID:-//server//EN\nVERSION:2.0\nBEGIN:VTODO\n"
      "STATUS:NEEDS-ACTION\nSUMMARY:R\\,T $4\n 50.00\nDUE;value=\"DATE\":20270105\n"
      "UID:20270105-524E54-0@duemark\nDTSTAMP:20270104T000000Z\nLAST-MODIFIED:20270104T000000Z\n"
      "X-DUEMARK-DIGEST:0123456789abcdef\nBEGIN:VALARM\nTRIGGER;RELATED=END:-P3D\n"
      "DESCRIPTION:Bill\nACTION:DISPLAY\nEND:VALARM\n"
      "DESCRIPTION:Bill R\\,T\\, $450.00\\, due Tue 2027-01-05\nEND:VTODO\nEND:VCALENDAR\n";
  const ServerTask ours = readServerTask(kOurs), held = readServerTask(stored);
  EXPECT_EQ(held.meaning, ours.meaning);
  // The fold splits $4 from 50.00; joining drops the line break and the one space after it, and
  // the backslash before the comma goes too.
  EXPECT_EQ(held.summary, "R,T $450.00");
  EXPECT_EQ(held.due, "20270105");
  EXPECT_FALSE(held.done);
}

TEST(ServerTask, ATaskChangedOnThePhoneMeansSomethingElse) {
  const std::string meaning = readServerTask(kOurs).meaning;
  const auto changed = [](std::string from, std::string to) {
    std::string text = kOurs;
    // The text in from must occur in kOurs: replace() throws std::out_of_range when find() gives
    // npos.
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  // The digest line stays the same in each changed text, so the difference has to come from the
  // other properties.
  for (const std::string& text :
       {changed("SUMMARY:R\\,T $450.00", "SUMMARY:Rent"),
        changed("DUE;VALUE=DATE:20270105", "DUE;VALUE=DATE:20270106"),
        changed("STATUS:NEEDS-ACTION", "STATUS:COMPLETED"),
        changed("TRIGGER;RELATED=END:-P3D", "TRIGGER;RELATED=END:-P1D"),
        changed("BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Bill\r\nTRIGGER;RELATED=END:-P3D\r\n"
                "END:VALARM\r\n",
                "")})
    EXPECT_NE(readServerTask(text).meaning, meaning) << text;
}

TEST(ServerTask, DoneByItsStatusItsCompletedDateOrItsPercent) {
  const auto task = [](const std::string& lines) {
    return readServerTask("BEGIN:VCALENDAR\r\nBEGIN:VTODO\r\nUID:u\r\n" + lines +
                          "END:VTODO\r\nEND:VCALENDAR\r\n");
  };
  EXPECT_TRUE(task("STATUS:completed\r\n").done);
  EXPECT_TRUE(task("COMPLETED:20270102T101500Z\r\n").done);
  EXPECT_TRUE(task("PERCENT-COMPLETE:100\r\n").done);
  EXPECT_FALSE(task("PERCENT-COMPLETE:50\r\nSTATUS:IN-PROCESS\r\n").done);
  EXPECT_FALSE(task("").done);
  // An alarm's or another component's properties are not the task's.
  EXPECT_FALSE(task("BEGIN:VALARM\r\nSTATUS:COMPLETED\r\nEND:VALARM\r\n").done);
  // The finished event stands before the task, so its STATUS must not be carried over to the VTODO
  // that follows.
  EXPECT_FALSE(
      readServerTask("BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nSTATUS:COMPLETED\r\nEND:VEVENT\r\n"
                     "BEGIN:VTODO\r\nSUMMARY:x\r\nEND:VTODO\r\nEND:VCALENDAR\r\n")
          .done);
  // A due time is no due day.
  EXPECT_EQ(task("DUE:20270105T090000Z\r\n").due, "");
  EXPECT_EQ(task("DUE;TZID=Europe/Paris:20270105T090000\r\n").due, "");
  // Eight bare digits are a day even without VALUE=DATE.
  EXPECT_EQ(task("DUE:20270105\r\n").due, "20270105");
}

TEST(ServerTask, TheDayItWasCompletedInLocalTime) {
  const char* zone = std::getenv("TZ");
  // The value is copied before setenv(), which may overwrite the storage zone points to; after
  // that zone is only compared with null, to tell an unset TZ from an empty one. The checks below
  // are EXPECTs, so a failing one still reaches the lines that restore TZ.
  const std::string saved = zone != nullptr ? zone : "";
  ::setenv("TZ", "America/New_York", 1);
  ::tzset();
  const auto day = [](const std::string& completed) {
    ServerTask task;
    task.completed = completed;
    task.completedUtc = completed.ends_with('Z');
    return completedDay(task);
  };
  EXPECT_EQ(day("20270102T030000Z"), (CalendarDate{1, 1, 2027}));  // 22:00 the day before
  EXPECT_EQ(day("20270102T180000Z"), (CalendarDate{1, 2, 2027}));
  EXPECT_EQ(day("20270102T030000"), (CalendarDate{1, 2, 2027}));  // local time as it is
  EXPECT_EQ(day("20270102"), (CalendarDate{1, 2, 2027}));
  // Hour 99 is no time of day, so the date is taken as written, with no shift between zones.
  EXPECT_EQ(day("20270102T990000Z"), (CalendarDate{1, 2, 2027}));
  EXPECT_FALSE(day(""));
  EXPECT_FALSE(day("2027010"));
  EXPECT_FALSE(day("20270230T000000Z"));
  EXPECT_FALSE(day("x0270102T000000Z"));
  if (zone != nullptr) {
    ::setenv("TZ", saved.c_str(), 1);
  } else {
    ::unsetenv("TZ");
  }
  ::tzset();
}

}  // namespace
}  // namespace duemark
