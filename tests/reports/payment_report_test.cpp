/*
 * Follows payments from the record into three outputs: paidReport and ledgerJournal pull them one
 * by one from a PaymentSource, and exportCalendar turns them into cancelled events. The calendar
 * tests run the cycle of a bill: markPaid, then paymentLines to write its line, readPayments to
 * read that back, and a new export that is given the record. The rule behind them is that a bill's
 * event keeps the UID it had while due and that no two events share one.
 */
#include "reports/payment_report.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "reports/calendar_export.h"
#include "support/bill_rows.h"

namespace duemark {
namespace {

using test::tableOf;

const CalendarDate kToday{12, 24, 2026};

// A payment's texts view what they are made from: literals here.
Payment paid(CalendarDate on, std::string_view name, float value, std::string_view uid = "U",
             std::optional<CalendarDate> due = CalendarDate{12, 22, 2026}) {
  // The empty fourth field is the amount as text, which the tests using this helper do not need.
  return Payment{on, due, name, {}, value, uid};
}

// The record's payments one at a time, in its order, as a reader of the
// file hands them over.
PaymentSource paymentsOf(const PaymentRecord& record) {
  // The lambda holds a reference to the record and its own position, so the record must outlive
  // the source, and a source can be read through only once.
  return [&record, at = std::size_t{0}](Payment& payment) mutable {
    if (at == record.payments.size()) return false;
    payment = record.payments[at++];
    return true;
  };
}

// The reports' pieces, joined.
std::string paidText(const PaymentRecord& record, int days) {
  std::string text;
  EXPECT_TRUE(paidReport(paymentsOf(record), kToday, days, true, appendingTo(text)));
  return text;
}
std::string journalText(const PaymentRecord& record) {
  std::string text;
  EXPECT_TRUE(ledgerJournal(paymentsOf(record), appendingTo(text)));
  return text;
}

TEST(PaidReport, ThePaymentsOfTheLastDaysNewestFirstThenTheirSum) {
  PaymentRecord record;
  // Within one day the order of the record is reversed, which puts TEL before RNT. 24 December
  // less 31 days is 23 November, so OLD is just inside and OUT just outside. The sum covers the
  // listed payments only: 12.50 + 30 + 450 + 1 = 493.50.
  record.payments = {
      paid({11, 23, 2026}, "OLD", 1),  // 31 days ago: the first day listed
      paid({11, 22, 2026}, "OUT", 2),  // 32 days ago
      paid({12, 22, 2026}, "RNT", 450),
      paid({12, 24, 2026}, "GAS", 12.5),
      paid({12, 22, 2026}, "TEL", 30, "", std::nullopt),  // listed before RNT: a later line
  };
  EXPECT_EQ(paidText(record, kDefaultPaidDays),
            "2026-12-24 GAS  $12.50 paid (due 2026-12-22)\n"
            "2026-12-22 TEL  $30.00 paid (no real due date)\n"
            "2026-12-22 RNT $450.00 paid (due 2026-12-22)\n"
            "2026-11-23 OLD   $1.00 paid (due 2026-12-22)\n"
            "PAID: $493.50\n");
  EXPECT_EQ(paidText(record, 0),
            "2026-12-24 GAS  $12.50 paid (due 2026-12-22)\n"
            "PAID: $12.50\n");
  EXPECT_EQ(paidText(PaymentRecord{}, 31), "PAID: $0.00\n");
}

// Each amount is rounded to cents before it is added: 12.345 shows as 12.35, and twice that is
// 24.70. Rounding only the sum would give 24.69, a cent less than the lines add up to.
TEST(PaidReport, TheSumIsTheSumOfTheCentsTheLinesAndTheJournalShow) {
  // The fields are the day paid, the due date, the name, the amount and the UID; due date and UID
  // are empty here.
  const PaymentRecord record = readPayments(
      "2026-12-23,,A,12.345,\r\n"
      "2026-12-24,,B,12.345,\r\n");
  EXPECT_EQ(paidText(record, kDefaultPaidDays),
            "2026-12-24 B    $12.35 paid (no real due date)\n"
            "2026-12-23 A    $12.35 paid (no real due date)\n"
            "PAID: $24.70\n");
  const std::string journal = journalText(record);
  EXPECT_NE(journal.find("expenses:bills:A  $12.35\n"), std::string::npos) << journal;
  EXPECT_NE(journal.find("expenses:bills:B  $12.35\n"), std::string::npos) << journal;
}

TEST(LedgerJournal, NamesBecomeAccountsBothProgramsTakeAndNeverShareOne) {
  struct Case {
    std::string name, account;
  };
  // A byte other than a letter or digit becomes _ and its two hex digits, so a space is _20. The
  // underscore itself becomes _5F, which keeps A:B (A_3AB) apart from a bill really named A_3AB
  // (A_5F3AB). The lone _ of an empty name cannot clash, as an escape has digits after it. Line
  // breaks are escaped too, so a name cannot start a new journal line.
  const Case cases[] = {
      {"RNT", "RNT"},         {"a1", "a1"},         {"", "_"},        {"A B", "A_20B"},
      {"A:B", "A_3AB"},       {"A_3AB", "A_5F3AB"}, {"A;B", "A_3BB"}, {"\xe9t\xe9", "_E9t_E9"},
      {"A\r\nB", "A_0D_0AB"},
  };
  for (const Case& c : cases) {
    PaymentRecord record;
    record.payments = {paid({12, 22, 2026}, c.name, 1)};
    const std::string journal = journalText(record);
    EXPECT_EQ(journal.substr(0, journal.find('\n')),
              "2026-12-22 " + c.account + " paid  ; due 2026-12-22")
        << c.name;
    EXPECT_NE(journal.find("\n    expenses:bills:" + c.account + "  $1.00\n"), std::string::npos)
        << journal;
  }
}

// A blank line stands between transactions, with none after the last. The assets:bank posting has
// no amount, so the accounting program fills in the balancing one.
TEST(LedgerJournal, ATransactionForEachPaymentOnTheDayItWasPaid) {
  PaymentRecord record;
  record.payments = {paid({12, 22, 2026}, "RNT", 450),
                     paid({12, 24, 2026}, "G S", 1234.5, "", std::nullopt),
                     paid({12, 24, 2026}, "BIG", 12345678)};
  EXPECT_EQ(journalText(record),
            "2026-12-22 RNT paid  ; due 2026-12-22\n"
            "    expenses:bills:RNT  $450.00\n"
            "    assets:bank\n"
            "\n"
            "2026-12-24 G_20S paid  ; due on no real date\n"
            "    expenses:bills:G_20S  $1234.50\n"
            "    assets:bank\n"
            "\n"
            "2026-12-24 BIG paid  ; due 2026-12-22\n"
            "    expenses:bills:BIG  $12345678.00\n"
            "    assets:bank\n");
}

// The events of one export, each its UID and the lines after it.
std::vector<std::string> eventsOf(const std::string& text) {
  std::vector<std::string> events;
  // The slice stops before END:VEVENT, and the search resumes one character on so that the same
  // event is not found again.
  for (std::size_t at = text.find("BEGIN:VEVENT"); at != std::string::npos;
       at = text.find("BEGIN:VEVENT", at + 1))
    events.push_back(text.substr(at, text.find("END:VEVENT", at) - at));
  return events;
}

TEST(CalendarExport, APaidBillKeepsTheUidItsEventHadWhileDue) {
  BillTable table =
      tableOf({{"RNT", 450, 12, 22, 2026}, {"GAS", 12.5, 12, 23, 2026}, {"TEL", 30, 12, 23, 2026}});
  const std::string before = exportCalendar(table, "20261224T100000Z", "1").text;
  markPaid(table, 1);
  std::vector<std::size_t> rows;
  const PaymentRecord record = readPayments(paymentLines(table, kToday, {}, rows));
  ASSERT_EQ(record.payments.size(), 1u);
  // The bills left in the file, as the next export sees them.
  BillTable after = tableOf({table.rows[0], table.rows[2]});
  const std::vector<std::string> events = eventsOf(
      exportCalendar(after, "20261224T100000Z", "1", kDefaultRemindDays, record.payments).text);
  // The hex digits in a UID are the bytes of the name, 474153 being GAS, and the last number tells
  // apart bills of the same name and date.
  ASSERT_EQ(events.size(), 3u);
  // The UID line of GAS's event while it was due.
  const std::string uidLine = "BEGIN:VEVENT\r\nUID:20261223-474153-0@duemark\r\n";
  EXPECT_EQ(eventsOf(before)[1].substr(0, uidLine.size()), uidLine);
  // The cancelled event follows the two bills still due. SEQUENCE:1 and STATUS:CANCELLED make a
  // calendar replace the event it holds, which works only if the UID is the same. DTEND is
  // exclusive, hence the 24th for an event of the 23rd.
  EXPECT_EQ(events[2],
            "BEGIN:VEVENT\r\n"
            "UID:20261223-474153-0@duemark\r\n"
            "DTSTAMP:20261224T100000Z\r\n"
            "DTSTART;VALUE=DATE:20261223\r\n"
            "DTEND;VALUE=DATE:20261224\r\n"
            "SEQUENCE:1\r\n"
            "STATUS:CANCELLED\r\n"
            "SUMMARY:GAS $12.50 paid\r\n"
            "DESCRIPTION:Bill GAS\\, $12.50\\, due Wed 2026-12-23\\, paid 2026-12-24\r\n"
            "TRANSP:TRANSPARENT\r\n");
}

// Two equal bills differ only in the last number of their UIDs. Once the first is paid and gone
// from the file, counting afresh would give the second the 0; recordedUids marks that as taken, so
// it stays at 1.
TEST(CalendarExport, ABillKeepsItsUidWhenItsTwinIsPaidFirstAndRecordsIt) {
  BillTable table = tableOf({{"WAT", 30, 1, 15, 2027}, {"WAT", 30, 1, 15, 2027}});
  const std::string first = "UID:20270115-574154-0@duemark\r\n";
  const std::string second = "UID:20270115-574154-1@duemark\r\n";
  const std::vector<std::string> before =
      eventsOf(exportCalendar(table, "20261224T100000Z", "1").text);
  ASSERT_EQ(before.size(), 2u);
  EXPECT_NE(before[1].find(second), std::string::npos);

  markPaid(table, 0);
  std::vector<std::size_t> rows;
  const std::string paidFirst = paymentLines(table, kToday, {}, rows);
  const PaymentRecord once = readPayments(paidFirst);
  // The next export: the paid one cancelled, its twin under its own UID.
  const BillTable left = tableOf({table.rows[1]});
  const std::vector<std::string> after =
      eventsOf(exportCalendar(left, "20261224T100000Z", "1", kDefaultRemindDays, once.payments,
                              recordedUids(once))
                   .text);
  ASSERT_EQ(after.size(), 2u);
  EXPECT_NE(after[0].find(second), std::string::npos) << after[0];
  EXPECT_NE(after[1].find(first), std::string::npos) << after[1];
  EXPECT_NE(after[1].find("STATUS:CANCELLED"), std::string::npos);

  // Paid the next day, from the file or later in the same run: its own UID.
  BillTable next = left;
  markPaid(next, 0);
  const CalendarDate tomorrow{12, 25, 2026};
  EXPECT_EQ(paymentLines(next, tomorrow, once, rows),
            "2026-12-25,2027-01-15,WAT,30,20270115-574154-1@duemark\r\n");
  // With row 0 marked as recorded, paymentLines writes a line for the second bill alone.
  table.rows[0].paymentRecorded = true;
  markPaid(table, 1);
  EXPECT_EQ(paymentLines(table, tomorrow, once, rows),
            "2026-12-25,2027-01-15,WAT,30,20270115-574154-1@duemark\r\n");
}

TEST(CalendarExport, APaidEventPaidTwiceIsExportedOnceAndTheRecordsUidsStayItsOwn) {
  const BillTable table = tableOf({{"RNT", 450, 12, 22, 2026}});
  // Of the two GAS payments with one UID the first in the list wins, so the event says $2.00. A
  // UID with a line break would split into extra lines and gives no event, nor does a payment
  // without a due date. That leaves three: RNT due, GAS paid and RNT paid.
  const std::vector<Payment> payments = {
      paid({12, 24, 2026}, "GAS", 2, "20261222-474153-0@duemark"),    // newest first
      paid({12, 23, 2026}, "GAS", 1, "20261222-474153-0@duemark"),    // paid twice: the later wins
      paid({12, 23, 2026}, "RNT", 450, "20261222-524E54-0@duemark"),  // due again
      paid({12, 23, 2026}, "BAD", 5, "bad\r\nUID"),                   // edited by hand
      paid({12, 23, 2026}, "NOD", 5, "N@duemark", std::nullopt),      // no event
  };
  RecordedUids recorded;
  for (const Payment& payment : payments) recorded.insert(payment.uid);
  const std::vector<std::string> events = eventsOf(
      exportCalendar(table, "20261224T100000Z", "1", kDefaultRemindDays, payments, recorded).text);
  ASSERT_EQ(events.size(), 3u);
  // The record holds number 0 for RNT, so the bill due again gets 1 and the paid event keeps its
  // own UID.
  EXPECT_NE(events[0].find("UID:20261222-524E54-1@duemark\r\n"), std::string::npos);
  EXPECT_NE(events[0].find("SUMMARY:RNT $450.00\r\n"), std::string::npos);
  EXPECT_NE(events[1].find("SUMMARY:GAS $2.00 paid\r\n"), std::string::npos);
  EXPECT_NE(events[2].find("UID:20261222-524E54-0@duemark\r\n"), std::string::npos);
  EXPECT_NE(events[2].find("SUMMARY:RNT $450.00 paid\r\n"), std::string::npos);
}

}  // namespace
}  // namespace duemark
