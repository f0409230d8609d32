/*
 * Checks the iCalendar text made from a table of bills. exportCalendar() takes the table, a time
 * stamp, a version and the days of warning, and either returns the whole text with a count of
 * bills left out or hands the text over in pieces. The first two tests compare complete calendars
 * byte for byte; the others look for single lines in them. Several are about UIDs, by which a
 * calendar program tells one event from another.
 */
#include "reports/calendar_export.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "support/bill_rows.h"
#include "support/harness.h"

namespace duemark {
namespace {

using test::tableOf;

TEST(CalendarExport, OneAllDayEventPerBillWithARealDate) {
  const BillTable table = tableOf({
      {"RNT", 450, 3, 1, 1985},
      {"PD", -5, 3, 1, 1985},    // paid this run
      {"BAD", 5, 2, 30, 1985},   // no real date: left out and counted
      {"RNT", 450, 3, 1, 1985},  // the same name and day again
      {"A;B", 0, 12, 31, 2079},
  });
  // PD, with its amount of -5, gets no event and is not counted either: leftOut is 1 for 30
  // February alone. No days are passed here, so the alarms show the default of 3.
  const CalendarExport result = exportCalendar(table, "19850301T120000Z", "1.0.0");
  EXPECT_EQ(result.leftOut, 1);
  // The UID is the due day, the bytes of the name in hex and a place: R, N, T are 52, 4E, 54, and
  // the first such bill of that day has place 0. DTEND is the day after, because an end date in
  // iCalendar is not part of the event.
  const std::string event1 =
      "BEGIN:VEVENT\r\n"
      "UID:19850301-524E54-0@duemark\r\n"
      "DTSTAMP:19850301T120000Z\r\n"
      "DTSTART;VALUE=DATE:19850301\r\n"
      "DTEND;VALUE=DATE:19850302\r\n"
      "SUMMARY:RNT $450.00\r\n"
      "DESCRIPTION:Bill RNT\\, $450.00\\, due Fri 1985-03-01\r\n"
      "TRANSP:TRANSPARENT\r\n"
      "BEGIN:VALARM\r\n"
      "ACTION:DISPLAY\r\n"
      "DESCRIPTION:Bill RNT\\, $450.00\\, due Fri 1985-03-01\r\n"
      "TRIGGER:-P3D\r\n"
      "END:VALARM\r\n"
      "END:VEVENT\r\n";
  std::string event2 = event1;
  event2.replace(event2.find("-0@"), 3, "-1@");
  // Events keep the order of the table. The UID takes A;B as raw bytes, 413B42, while SUMMARY
  // escapes the semicolon, and the day after 2079-12-31 rolls over into 2080.
  EXPECT_EQ(result.text,
            "BEGIN:VCALENDAR\r\n"
            "VERSION:2.0\r\n"
            "PRODID:-//duemark//duemark 1.0.0//EN\r\n"
            "CALSCALE:GREGORIAN\r\n" +
                event1 + event2 +
                "BEGIN:VEVENT\r\n"
                "UID:20791231-413B42-0@duemark\r\n"
                "DTSTAMP:19850301T120000Z\r\n"
                "DTSTART;VALUE=DATE:20791231\r\n"
                "DTEND;VALUE=DATE:20800101\r\n"
                "SUMMARY:A\\;B $0.00\r\n"
                "DESCRIPTION:Bill A\\;B\\, $0.00\\, due Sun 2079-12-31\r\n"
                "TRANSP:TRANSPARENT\r\n"
                "BEGIN:VALARM\r\n"
                "ACTION:DISPLAY\r\n"
                "DESCRIPTION:Bill A\\;B\\, $0.00\\, due Sun 2079-12-31\r\n"
                "TRIGGER:-P3D\r\n"
                "END:VALARM\r\n"
                "END:VEVENT\r\n"
                "END:VCALENDAR\r\n");
}

// The alarm's trigger is the days asked for; 0 days gives no alarm, and
// the rest of the event stays as it is.
TEST(CalendarExport, AlarmsRemindTheDaysAskedForBeforeTheDueDay) {
  const BillTable table = tableOf({{"GAS", 12.5, 12, 23, 2026}, {"PD", -5, 12, 23, 2026}});
  const std::string withoutAlarm =
      "BEGIN:VCALENDAR\r\n"
      "VERSION:2.0\r\n"
      "PRODID:-//duemark//duemark 1//EN\r\n"
      "CALSCALE:GREGORIAN\r\n"
      "BEGIN:VEVENT\r\n"
      "UID:20261223-474153-0@duemark\r\n"
      "DTSTAMP:20261222T120000Z\r\n"
      "DTSTART;VALUE=DATE:20261223\r\n"
      "DTEND;VALUE=DATE:20261224\r\n"
      "SUMMARY:GAS $12.50\r\n"
      "DESCRIPTION:Bill GAS\\, $12.50\\, due Wed 2026-12-23\r\n"
      "TRANSP:TRANSPARENT\r\n"
      "END:VEVENT\r\n"
      "END:VCALENDAR\r\n";
  struct Case {
    int days;
    const char* alarm;
  };
  const Case cases[] = {
      {0, ""},
      {1,
       "BEGIN:VALARM\r\nACTION:DISPLAY\r\n"
       "DESCRIPTION:Bill GAS\\, $12.50\\, due Wed 2026-12-23\r\n"
       "TRIGGER:-P1D\r\nEND:VALARM\r\n"},
      {60,
       "BEGIN:VALARM\r\nACTION:DISPLAY\r\n"
       "DESCRIPTION:Bill GAS\\, $12.50\\, due Wed 2026-12-23\r\n"
       "TRIGGER:-P60D\r\nEND:VALARM\r\n"},
  };
  for (const Case& c : cases) {
    std::string expected = withoutAlarm;
    // The alarm is the last thing inside the event, so it belongs right before END:VEVENT; for 0
    // days the inserted text is empty.
    expected.insert(expected.find("END:VEVENT"), c.alarm);
    EXPECT_EQ(exportCalendar(table, "20261222T120000Z", "1", c.days).text, expected) << c.days;
    std::string piecewise;
    exportCalendar(
        table, "20261222T120000Z", "1",
        [&piecewise](std::string_view piece) {
          piecewise += piece;
          return true;
        },
        c.days);
    // The pieces joined must give the same text as the overload that returns it whole.
    EXPECT_EQ(piecewise, expected) << c.days;
  }
}

TEST(CalendarExport, UidsKeepTheirBillWhenAnAmountChanges) {
  BillTable table = tableOf({{"GAS", 10, 5, 1, 1990}, {"GAS", 20, 5, 1, 1990}});
  const std::string before = exportCalendar(table, "19900101T000000Z", "1").text;
  table.rows[0].amount = 11;
  const std::string after = exportCalendar(table, "19900101T000000Z", "1").text;
  const auto uids = [](const std::string& text) {
    std::vector<std::string> found;
    for (std::size_t at = text.find("UID:"); at != std::string::npos;
         at = text.find("UID:", at + 1))
      found.push_back(text.substr(at, text.find('\r', at) - at));
    return found;
  };
  EXPECT_EQ(uids(before), uids(after));
  // Two empty lists would be equal as well, so the count proves that UIDs were found. The check
  // after it shows that the new amount did reach the text.
  EXPECT_EQ(uids(before).size(), 2u);
  EXPECT_NE(before, after);
}

// Each UID's place against a map of the rows seen so far, over many rows
// that share days and names, also names alike in their first eight bytes.
TEST(CalendarExport, UidPlacesCountEarlierRowsOfTheSameNameAndDay) {
  const std::vector<std::string> names = {"A",         "AB",        "LONGNAME",
                                          "LONGNAME1", "LONGNAME2", "LONGNAMEX1"};
  std::mt19937 random(11);
  std::vector<Bill> rows;
  for (int i = 0; i < 3000; ++i)
    rows.push_back(
        Bill{names[random() % names.size()], 1, 5, static_cast<float>(1 + random() % 3), 1990});
  const BillTable table = tableOf(rows);
  // Counts the rows already seen for a day and name. The ++ below yields the count before this
  // row, so the first one gets place 0.
  std::map<std::pair<int, std::string>, int> seen;
  std::string expected;
  for (const Bill& bill : table.rows) {
    std::string hex;
    for (const char byte : bill.name.view()) {
      char digits[3];
      std::snprintf(digits, sizeof digits, "%02X", static_cast<unsigned char>(byte));
      hex += digits;
    }
    const int day = static_cast<int>(bill.day());
    expected += "UID:1990050" + std::to_string(day) + "-" + hex + "-" +
                std::to_string(seen[{day, std::string(bill.name.view())}]++) + "@duemark\n";
  }
  const std::string text = exportCalendar(table, "19900101T000000Z", "1").text;
  // No name here is longer than 10 bytes, so a UID line stays well below 75 octets and can be read
  // up to its CR without unfolding.
  std::string found;
  for (std::size_t at = text.find("\r\nUID:"); at != std::string::npos;
       at = text.find("\r\nUID:", at + 1))
    found += text.substr(at + 2, text.find('\r', at + 2) - at - 2) + "\n";
  EXPECT_EQ(found, expected);
}

TEST(CalendarExport, EscapesTextValues) {
  const BillTable table = tableOf({{"\\;,", 1, 1, 2, 2000}});
  const std::string text = exportCalendar(table, "20000101T000000Z", "1").text;
  // Each of the three characters of the name gets its own backslash. In DESCRIPTION the comma that
  // the sentence itself puts after the name is escaped too, hence two in a row.
  EXPECT_NE(text.find("SUMMARY:\\\\\\;\\, $1.00\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("DESCRIPTION:Bill \\\\\\;\\,\\, $1.00\\, due Sun 2000-01-02\r\n"),
            std::string::npos)
      << text;
}

// The UID is the one line that grows with the name: 23 octets and two hex
// digits for each byte of it.
TEST(CalendarExport, FoldsAt75Octets) {
  struct Case {
    const char* what;
    std::size_t nameBytes;
  };
  // With 23 octets and two more for each byte, 26 bytes give 75, 27 give 77 and 100 give 223.
  const Case cases[] = {
      {"75 octets stay whole", 26},
      {"77 octets fold", 27},
      {"a long line folds more than once", 100},
  };
  for (const Case& c : cases) {
    const std::string name(c.nameBytes, 'N');
    const std::string out =
        exportCalendar(tableOf({{name, 1, 1, 2, 2000}}), "20000101T000000Z", "1").text;
    std::string unfolded;
    int pieces = 0;
    for (std::size_t start = 0; start < out.size();) {
      const std::size_t end = out.find("\r\n", start);
      ASSERT_NE(end, std::string::npos) << c.what << ": every line ends with CRLF";
      const std::string piece = out.substr(start, end - start);
      EXPECT_LE(piece.size(), 75u) << c.what;
      const bool continued = !piece.empty() && piece.front() == ' ';
      // A piece that starts with a space continues the line before it and loses that space. The
      // others get a CRLF in front, so that a whole line can be searched for between two CRLFs.
      unfolded += continued ? piece.substr(1) : "\r\n" + piece;
      pieces += 1;
      start = end + 2;
    }
    std::string hex;
    for (std::size_t i = 0; i < c.nameBytes; ++i) hex += "4E";
    const std::string uid = "UID:20000102-" + hex + "-0@duemark";
    EXPECT_NE(unfolded.find("\r\n" + uid + "\r\n"), std::string::npos) << c.what;
    // Five lines of the calendar, nine of the event and five of its alarm;
    // the UID's first piece holds 75 octets, each further one a space and 74.
    const int folds = uid.size() <= 75 ? 0 : static_cast<int>((uid.size() - 75 + 73) / 74);
    // For 77 octets that is (2 + 73) / 74 = 1 fold, for 223 it is 221 / 74 = 2, so 20 and 21
    // pieces are expected.
    EXPECT_EQ(pieces, 19 + folds) << c.what;
  }
}

TEST(CalendarExport, NameCodesBecomeUtf8AndLongUidLinesFold) {
  const std::string longName(40, 'N');
  const BillTable table = tableOf({{"\x82\x03", 1, 1, 2, 2000}, {longName, 2, 1, 2, 2000}});
  const std::string text = exportCalendar(table, "20000101T000000Z", "1").text;
  // In code page 437 the bytes 82 and 03 are an e with an acute accent and a heart. SUMMARY has
  // them as UTF-8, while the UID keeps the raw bytes as hex.
  EXPECT_NE(text.find("SUMMARY:\xC3\xA9\xE2\x99\xA5 $1.00\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("UID:20000102-8203-0@duemark\r\n"), std::string::npos) << text;
  // 40 bytes of name give 80 hex digits: the UID line folds after 75 octets.
  std::string hex;
  for (int i = 0; i < 40; ++i) hex += "4E";
  const std::string uid = "UID:20000102-" + hex + "-0@duemark";
  // The whole line has 23 + 80 = 103 octets: 75 in the first piece, then a space and the other 28.
  EXPECT_NE(text.find(uid.substr(0, 75) + "\r\n " + uid.substr(75) + "\r\n"), std::string::npos)
      << text;
}

}  // namespace
}  // namespace duemark
