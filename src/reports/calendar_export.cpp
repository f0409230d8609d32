#include "reports/calendar_export.h"

#include <unordered_map>

#include "dates/date_rules.h"
#include "reports/bill_texts.h"

namespace duemark {

namespace {

constexpr std::size_t kLineOctets = 75;

std::string compactDate(const CalendarDate& date) {  // "19850301"
  std::string text = isoDate(date);
  text.erase(7, 1);
  text.erase(4, 1);
  return text;
}

std::string hexOf(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  for (const char byte : bytes) {
    const auto code = static_cast<unsigned char>(byte);
    hex += kDigits[code >> 4];
    hex += kDigits[code & 15];
  }
  return hex;
}

std::string withoutPadding(std::string text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return std::string();
  const auto last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

}  // namespace

std::string escapeText(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 8);
  for (const char ch : text) {
    if (ch == '\\' || ch == ';' || ch == ',') {
      out += '\\';
      out += ch;
    } else if (ch == '\n') {
      out += "\\n";
    } else {
      out += ch;
    }
  }
  return out;
}

void appendContentLine(std::string& out, std::string_view line) {
  // The first line holds 75 octets, each continuation a space and 74.
  std::size_t room = kLineOctets;
  while (line.size() > room) {
    std::size_t cut = room;
    while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
    out.append(line.substr(0, cut));
    out += "\r\n ";
    line.remove_prefix(cut);
    room = kLineOctets - 1;
  }
  out.append(line);
  out += "\r\n";
}

CalendarExport exportCalendar(const BillTable& table, std::string_view stampUtc,
                              std::string_view version) {
  CalendarExport result;
  std::string& out = result.text;
  out.reserve(table.rows.size() * 320 + 128);
  appendContentLine(out, "BEGIN:VCALENDAR");
  appendContentLine(out, "VERSION:2.0");
  appendContentLine(out, "PRODID:-//duemark//duemark " + std::string(version) + "//EN");
  appendContentLine(out, "CALSCALE:GREGORIAN");
  const std::string stamp = "DTSTAMP:" + std::string(stampUtc);

  // Bills so far per name code and date, for the UIDs.
  std::unordered_map<std::string, int> seen;
  for (const Bill& bill : table.rows) {
    if (bill.amount < 0 || isBlankRow(bill)) continue;  // paid, or no bill at all
    if (!bill.hasRealDate()) {
      ++result.leftOut;
      continue;
    }
    const CalendarDate due = bill.dueDate();
    const std::string day = compactDate(due);
    const std::string nameHex = hexOf(bill.name);
    const int place = seen[nameHex + '-' + day]++;
    const std::string name = withoutPadding(cellName(bill, true));
    const std::string amount = withoutPadding(cellAmount(bill));

    appendContentLine(out, "BEGIN:VEVENT");
    appendContentLine(out, "UID:" + day + "-" + nameHex + "-" + std::to_string(place) +
                               "@duemark");
    appendContentLine(out, stamp);
    appendContentLine(out, "DTSTART;VALUE=DATE:" + day);
    appendContentLine(out, "DTEND;VALUE=DATE:" + compactDate(nextDay(due)));
    appendContentLine(out, "SUMMARY:" + escapeText(name + " " + amount));
    appendContentLine(out, "DESCRIPTION:" + escapeText("Bill " + name + ", " + amount +
                                                       ", due " +
                                                       std::string(weekdayLetters(due)) + " " +
                                                       isoDate(due)));
    appendContentLine(out, "TRANSP:TRANSPARENT");
    appendContentLine(out, "END:VEVENT");
  }
  appendContentLine(out, "END:VCALENDAR");
  return result;
}

}  // namespace duemark
