/*
 * Covers a tick, the news that a task was completed on the server, from its one-line text form to
 * the payment it causes. takeTicks finds the outstanding bill by UID, compares the task's title
 * and due day with what the bill says now, and marks the bill paid if they agree and no payment is
 * recorded yet. Otherwise it pays nothing and returns a message. The uids passed in must be those
 * of the same table, row by row.
 */
#include "reports/task_ticks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reports/task_export.h"

namespace duemark {
namespace {

const CalendarDate kToday{1, 3, 2027};

TEST(TaskTicks, ALineCarriesEveryByteOfItsFields) {
  // The title holds the tab and newline that separate fields and lines, and a % that has to be
  // escaped itself: %41 is written %2541, or reading it back would give A.
  const TaskTick tick{"20270105-524E54-0@duemark", "20270105", "R\tN\nT %41 \x1b[2J\x7f",
                      CalendarDate{1, 2, 2027}};
  const std::string line = tickLine(tick);
  EXPECT_EQ(line,
            "tick\t20270105-524E54-0@duemark\t20270105\tR%09N%0AT %2541 %1B[2J%7F\t2027-01-02\n");
  const std::optional<TaskTick> back = readTickLine(line);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->uid, tick.uid);
  EXPECT_EQ(back->due, tick.due);
  EXPECT_EQ(back->title, tick.title);
  EXPECT_EQ(back->completedOn, tick.completedOn);
  // The due day and the completed day may both be empty.
  EXPECT_FALSE(readTickLine("tick\tu\t\tt\t\n")->completedOn);
  // Lines that tickLine would not write: a missing or extra field, an empty UID, a cut or
  // lowercase escape, a day that does not exist, another first word.
  for (const char* bad :
       {"", "listed", "tick\tu\td\tt", "tick\t\td\tt\t", "tick\tu\td\t%4\t", "tick\tu\td\t%0a\t",
        "tick\tu\td\tt\t2027-02-30", "tock\tu\td\tt\t", "tick\tu\td\tt\t\tx"})
    EXPECT_FALSE(readTickLine(bad)) << bad;
}

struct Bills {
  BillTable table;
  std::vector<std::string> uids;
};

Bills bills() {
  Bills made;
  appendBill(made.table, "RNT", 450, {1, 5, 2027});
  appendBill(made.table, "GAS", 12.5, {1, 8, 2027});
  made.uids = taskUids(made.table, {});
  made.table.billsModified = false;  // as read from the file
  return made;
}

// What the server's task said: RNT's, as published.
TaskTick rntTick() {
  return {"20270105-524E54-0@duemark", "20270105", "RNT $450.00", CalendarDate{1, 2, 2027}};
}

TEST(TaskTicks, ATickThatStillSaysWhatTheBillSaysPaysItOnItsDay) {
  struct Case {
    const char* what;
    std::optional<CalendarDate> completed;
    // The day the payment must carry: the completed day if it can be used, otherwise today. A day
    // after today or before 1980 cannot.
    CalendarDate paidOn;
  } cases[] = {
      {"completed yesterday", CalendarDate{1, 2, 2027}, {1, 2, 2027}},
      {"no completed date", std::nullopt, kToday},
      {"completed tomorrow (a clock ahead)", CalendarDate{1, 4, 2027}, kToday},
      {"completed before 1980", CalendarDate{1, 4, 1970}, kToday},
  };
  for (const Case& c : cases) {
    Bills made = bills();
    TaskTick tick = rntTick();
    tick.completedOn = c.completed;
    const TicksTaken taken = takeTicks(made.table, made.uids, {tick}, {}, kToday);
    EXPECT_EQ(taken.paid, 1) << c.what;
    EXPECT_TRUE(taken.conflicts.empty()) << c.what;
    EXPECT_TRUE(made.table.billsModified) << c.what;
    // RNT is in row 1 and GAS in row 2, as appendBill starts after row 0.
    const Bill& rnt = made.table.rows[1];
    EXPECT_TRUE(rnt.paidThisRun) << c.what;
    EXPECT_EQ(dateOfSlot(rnt.paidDay()), c.paidOn) << c.what;
    std::vector<std::size_t> rows;
    // paymentLines is given today, yet the line must carry the day kept in the bill, 2 January in
    // the first case.
    const PaymentRecord lines = readPayments(paymentLines(made.table, kToday, {}, rows));
    ASSERT_EQ(lines.payments.size(), 1u) << c.what;
    EXPECT_EQ(lines.payments[0].paidOn, c.paidOn) << c.what;
    EXPECT_EQ(lines.payments[0].uid, tick.uid) << c.what;
    EXPECT_FALSE(made.table.rows[2].paidThisRun) << c.what;
  }
}

TEST(TaskTicks, ATickThatNoLongerMatchesPaysNothingAndIsSaid) {
  // Carries the UID of rntTick, so taking that tick as well would record the same bill twice.
  Payment recorded{{1, 1, 2027}, CalendarDate{1, 5, 2027},   "RNT", "450",
                   450,          "20270105-524E54-0@duemark"};
  struct Case {
    const char* what;
    TaskTick tick;
    PaymentRecord record;
    // A part of the message that is particular to the case, not the whole of it.
    const char* said;
  } cases[] = {
      {"another amount",
       {rntTick().uid, "20270105", "RNT $460.00", {}},
       {},
       "was ticked as paid when it said 'RNT $460.00' due 2027-01-05; the bill changed here"},
      {"re-dated on the server",
       {rntTick().uid, "20270106", "RNT $450.00", {}},
       {},
       "when it said 'RNT $450.00' due 2027-01-06;"},
      {"a due time, not a day", {rntTick().uid, "", "RNT $450.00", {}}, {}, "due no day;"},
      {"a title with an escape",
       {rntTick().uid, "20270105", "RNT\x1b[2J", {}},
       {},
       "when it said a title with control bytes due"},
      {"its payment recorded already",
       rntTick(),
       {{recorded}, 0, {}},
       "is done on the server, but its payment is already recorded in DUEMARK.PAID"},
  };
  for (const Case& c : cases) {
    Bills made = bills();
    // A title with control bytes is described in words in the message and not repeated, so an
    // escape sequence from the server does not reach the terminal through it.
    const TicksTaken taken = takeTicks(made.table, made.uids, {c.tick}, c.record, kToday);
    EXPECT_EQ(taken.paid, 0) << c.what;
    EXPECT_FALSE(made.table.billsModified) << c.what;
    EXPECT_FALSE(made.table.rows[1].paidThisRun) << c.what;
    ASSERT_EQ(taken.conflicts.size(), 1u) << c.what;
    // The message names the bill as it stands here, whatever the task said, so that the two can be
    // compared.
    EXPECT_NE(
        taken.conflicts[0].find("the task 20270105-524E54-0@duemark (RNT $450.00 due 2027-01-05)"),
        std::string::npos)
        << taken.conflicts[0];
    EXPECT_NE(taken.conflicts[0].find(c.said), std::string::npos) << taken.conflicts[0];
  }
}

TEST(TaskTicks, ATickOfNoOutstandingBillIsTheServersToPutRight) {
  Bills made = bills();
  markPaid(made.table, 1);
  made.table.billsModified = false;  // as read from the file
  // The first tick is for a bill already marked paid, the second for a UID that no row has.
  // Neither pays anything, and neither is reported as a conflict.
  const TicksTaken taken = takeTicks(
      made.table, made.uids, {rntTick(), {"19991231-414243-0@duemark", "", "x", {}}}, {}, kToday);
  EXPECT_EQ(taken.paid, 0);
  EXPECT_TRUE(taken.conflicts.empty());
  EXPECT_FALSE(made.table.billsModified);
}

}  // namespace
}  // namespace duemark
