/*
 * Checks that exportTasks gives one complete iCalendar text for each task, with the outstanding
 * bills first as open tasks and the recorded payments after them as completed ones. A task shares
 * its UID with the event exportCalendar makes for the same bill, and taskUids gives those UIDs by
 * table row.
 */
#include "reports/task_export.h"

#include <gtest/gtest.h>

#include <string>

#include "reports/calendar_export.h"

namespace duemark {
namespace {

TEST(TaskExport, AnOutstandingBillAndAPaidOneAsTasks) {
  BillTable table;
  appendBill(table, "RNT", 450, {1, 5, 2027});
  appendBill(table, "GAS", 12.5, {2, 30, 2027});  // no real date: no task
  const std::vector<Payment> paid{
      {{1, 2, 2027}, CalendarDate{12, 31, 2026}, "WAT", "30", 30, "20261231-574154-0@duemark"}};
  const std::vector<TaskItem> tasks = exportTasks(table, paid, "20270103T080000Z", "1.0.0", 3);
  ASSERT_EQ(tasks.size(), 2u);
  const std::string header =
      "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//duemark//duemark 1.0.0//EN\r\n"
      "CALSCALE:GREGORIAN\r\nBEGIN:VTODO\r\n";
  EXPECT_EQ(tasks[0].uid, "20270105-524E54-0@duemark");
  EXPECT_TRUE(tasks[0].open);
  // The 3 days passed in become the trigger -P3D, and RELATED=END counts them back from the due
  // date. Commas in the text values are escaped.
  EXPECT_EQ(tasks[0].text, header +
                               "UID:20270105-524E54-0@duemark\r\nDTSTAMP:20270103T080000Z\r\n"
                               "DUE;VALUE=DATE:20270105\r\nSUMMARY:RNT $450.00\r\n"
                               "DESCRIPTION:Bill RNT\\, $450.00\\, due Tue 2027-01-05\r\n"
                               "STATUS:NEEDS-ACTION\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\n"
                               "DESCRIPTION:Bill RNT\\, $450.00\\, due Tue 2027-01-05\r\n"
                               "TRIGGER;RELATED=END:-P3D\r\nEND:VALARM\r\n" +
                               std::string(kTaskEnd));
  EXPECT_FALSE(tasks[1].open);
  // COMPLETED has to be a UTC date-time while a payment knows only its day, so noon is written. A
  // completed task carries no alarm.
  EXPECT_EQ(tasks[1].text,
            header +
                "UID:20261231-574154-0@duemark\r\nDTSTAMP:20270103T080000Z\r\n"
                "DUE;VALUE=DATE:20261231\r\nSUMMARY:WAT $30.00\r\n"
                "DESCRIPTION:Bill WAT\\, $30.00\\, due Thu 2026-12-31\\, paid 2027-01-02\r\n"
                "STATUS:COMPLETED\r\nCOMPLETED:20270102T120000Z\r\nPERCENT-COMPLETE:100\r\n" +
                std::string(kTaskEnd));
  // A reminder of 0 days means no alarm at all, not one on the due day.
  EXPECT_EQ(exportTasks(table, {}, "20270103T080000Z", "1.0.0", 0)[0].text.find("VALARM"),
            std::string::npos);
}

TEST(TaskExport, ATaskHasTheUidOfItsBillsEventAndAnOutstandingBillKeepsIt) {
  BillTable table;
  appendBill(table, "WAT", 30, {1, 15, 2027});
  appendBill(table, "WAT", 30, {1, 15, 2027});
  appendBill(table, "A,B", 5, {1, 15, 2027});
  const std::string events = exportCalendar(table, "20270103T080000Z", "1.0.0").text;
  const std::vector<std::string> uids = taskUids(table);
  // Rows are counted from 1 because appendBill puts its first bill after a row 0 that a fresh
  // table already holds.
  for (std::size_t row = 1; row < table.rows.size(); ++row)
    EXPECT_NE(events.find("UID:" + uids[row] + "\r\n"), std::string::npos) << uids[row];
  // A payment of the UID an outstanding bill holds is not its task.
  const std::vector<Payment> paid{
      {{1, 2, 2027}, CalendarDate{1, 15, 2027}, "WAT", "30", 30, uids[1]}};
  const std::vector<TaskItem> tasks = exportTasks(table, paid, "20270103T080000Z", "1.0.0", 3);
  // Three bills, three tasks: the payment adds none, since its UID belongs to row 1, which is
  // still open.
  ASSERT_EQ(tasks.size(), 3u);
  EXPECT_TRUE(tasks[0].open);
  EXPECT_EQ(tasks[0].uid, uids[1]);
  EXPECT_NE(tasks[2].text.find("SUMMARY:A\\,B $5.00\r\n"), std::string::npos) << tasks[2].text;
  // The title is plain text; the escape before the comma belongs to the SUMMARY line only.
  EXPECT_EQ(taskTitle("A,B", 5), "A,B $5.00");
}

}  // namespace
}  // namespace duemark
