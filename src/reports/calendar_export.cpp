#include "reports/calendar_export.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "dates/date_rules.h"
#include "reports/bill_texts.h"

namespace duemark {

namespace {

constexpr std::size_t kLineOctets = 75;

void appendCompactDate(std::string& out, const CalendarDate& date) {  // "19850301"
  const std::string iso = isoDate(date);
  out.append(iso, 0, 4).append(iso, 5, 2).append(iso, 8, 2);
}

void appendHex(std::string& out, std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  for (const char byte : bytes) {
    const auto code = static_cast<unsigned char>(byte);
    out += kDigits[code >> 4];
    out += kDigits[code & 15];
  }
}

std::string_view withoutPadding(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

void appendEscaped(std::string& out, std::string_view text) {
  for (const char ch : text) {
    switch (ch) {
      case '\\':
      case ';':
      case ',':
        out += '\\';
        out += ch;
        break;
      case '\n':
        out += "\\n";
        break;
      default:
        out += ch;
    }
  }
}

// Ends the content line that begins at `start` in `out`: folded where it is
// longer than a line may be, then CRLF.
void endContentLine(std::string& out, std::size_t start) {
  if (out.size() - start <= kLineOctets) {
    out += "\r\n";
    return;
  }
  const std::string line = out.substr(start);
  out.resize(start);
  appendContentLine(out, line);
}

// Each exported row's place among the rows of its name code and due date,
// in table order (-1 for a row not exported). Found by sorting rather than
// hashing: a hash table of 100,000 rows spends its time in cache misses.
std::vector<int> placesOf(const BillTable& table, const std::vector<long>& dayKeys) {
  // The day and the name's first four bytes in one number, so that most
  // comparisons are one; the whole name and the row settle the rest.
  struct Entry {
    std::uint64_t packed;
    std::uint32_t row;
  };
  std::vector<Entry> order;
  order.reserve(table.rows.size());
  for (std::uint32_t row = 0; row < table.rows.size(); ++row) {
    if (dayKeys[row] < 0) continue;
    std::uint64_t packed = static_cast<std::uint64_t>(dayKeys[row]);
    const std::string_view name = table.rows[row].name;
    for (std::size_t i = 0; i < 4; ++i)
      packed = packed << 8 | (i < name.size() ? static_cast<unsigned char>(name[i]) : 0u);
    order.push_back(Entry{packed, row});
  }
  const auto sameDayAndName = [&](const Entry& a, const Entry& b) {
    return a.packed == b.packed && table.rows[a.row].name == table.rows[b.row].name;
  };
  std::sort(order.begin(), order.end(), [&](const Entry& a, const Entry& b) {
    if (a.packed != b.packed) return a.packed < b.packed;
    const int byName = table.rows[a.row].name.compare(table.rows[b.row].name);
    return byName != 0 ? byName < 0 : a.row < b.row;
  });
  std::vector<int> places(table.rows.size(), -1);
  for (std::size_t i = 0; i < order.size(); ++i) {
    const bool sameAsBefore = i > 0 && sameDayAndName(order[i - 1], order[i]);
    places[order[i].row] = sameAsBefore ? places[order[i - 1].row] + 1 : 0;
  }
  return places;
}

}  // namespace

std::string escapeText(std::string_view text) {
  std::string out;
  appendEscaped(out, text);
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

int exportCalendar(const BillTable& table, std::string_view stampUtc, std::string_view version,
                   const TextSink& write) {
  constexpr std::size_t kPiece = 1 << 16;
  std::string out;
  out.reserve(2 * kPiece);
  out += "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n";
  appendContentLine(out, "PRODID:-//duemark//duemark " + std::string(version) + "//EN");
  out += "CALSCALE:GREGORIAN\r\n";
  const std::string stampLine = "DTSTAMP:" + std::string(stampUtc) + "\r\n";

  // The date texts of each due date, made once.
  struct DayTexts {
    std::string compact;  // "19850301"
    std::string lines;    // DTSTART and DTEND
    std::string shown;    // "Fri 1985-03-01"
  };
  std::unordered_map<long, DayTexts> days;
  // The due date's key of every row that is exported, else -1.
  std::vector<long> dayKeys(table.rows.size(), -1);
  int leftOut = 0;
  for (std::size_t row = 0; row < table.rows.size(); ++row) {
    const Bill& bill = table.rows[row];
    if (bill.amount < 0 || isBlankRow(bill)) continue;  // paid, or no bill at all
    if (bill.hasRealDate()) {
      dayKeys[row] = dateKey(bill.dueDate());
    } else {
      ++leftOut;
    }
  }
  const std::vector<int> places = placesOf(table, dayKeys);

  for (std::size_t row = 0; row < table.rows.size(); ++row) {
    if (dayKeys[row] < 0) continue;
    const Bill& bill = table.rows[row];
    auto [day, added] = days.try_emplace(dayKeys[row]);
    if (added) {
      const CalendarDate due = bill.dueDate();
      DayTexts& texts = day->second;
      appendCompactDate(texts.compact, due);
      texts.lines = "DTSTART;VALUE=DATE:" + texts.compact + "\r\nDTEND;VALUE=DATE:";
      appendCompactDate(texts.lines, nextDay(due));
      texts.lines += "\r\n";
      texts.shown = std::string(weekdayLetters(due)) + " " + isoDate(due);
    }
    const DayTexts& texts = day->second;
    const int place = places[row];
    const std::string shownName = cellName(bill.name, true);
    const std::string shownAmount = cellAmount(bill.amount);
    std::string name;
    appendEscaped(name, withoutPadding(shownName));
    // Digits, "$", ".", "-", "%", "E", "+": nothing in an amount needs escaping.
    const std::string_view amount = withoutPadding(shownAmount);

    out += "BEGIN:VEVENT\r\n";
    std::size_t start = out.size();
    out += "UID:";
    out += texts.compact;
    out += '-';
    appendHex(out, bill.name);
    out += '-';
    out += std::to_string(place);
    out += "@duemark";
    endContentLine(out, start);
    out += stampLine;
    out += texts.lines;
    start = out.size();
    out += "SUMMARY:";
    out += name;
    out += ' ';
    out += amount;
    endContentLine(out, start);
    start = out.size();
    out += "DESCRIPTION:Bill ";
    out += name;
    out += "\\, ";
    out += amount;
    out += "\\, due ";
    out += texts.shown;
    endContentLine(out, start);
    out += "TRANSP:TRANSPARENT\r\nEND:VEVENT\r\n";
    if (out.size() >= kPiece) {
      if (!write(out)) return leftOut;
      out.clear();
    }
  }
  out += "END:VCALENDAR\r\n";
  write(out);
  return leftOut;
}

CalendarExport exportCalendar(const BillTable& table, std::string_view stampUtc,
                              std::string_view version) {
  CalendarExport result;
  result.leftOut = exportCalendar(table, stampUtc, version, [&result](std::string_view piece) {
    result.text.append(piece);
    return true;
  });
  return result;
}

}  // namespace duemark
