#include "reports/calendar_export.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "console/data_items.h"
#include "console/trimmed.h"
#include "dates/date_rules.h"
#include "reports/bill_texts.h"
#include "reports/bills_by_date.h"

namespace duemark {

namespace {

constexpr std::size_t kLineOctets = 75;
constexpr std::size_t kMaxStamp = 32;  // "YYYYMMDDTHHMMSSZ" is 16

// Calls emit() with the pieces of one content line ended by CRLF, folded
// so that no line is longer than 75 octets and no UTF-8 sequence is split.
template <class Emit>
void foldContentLine(std::string_view line, Emit emit) {
  // The first line holds 75 octets, each continuation a space and 74.
  std::size_t room = kLineOctets;
  while (line.size() > room) {
    std::size_t cut = room;
    while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
    emit(line.substr(0, cut));
    emit("\r\n ");
    line.remove_prefix(cut);
    room = kLineOctets - 1;
  }
  emit(line);
  emit("\r\n");
}

// The export's text, written into a buffer of fixed size that goes to the
// sink whenever less than a bill's room is left: an export writes twenty
// pieces a bill, and a string would check its room and call out for each.
class ExportText {
 public:
  explicit ExportText(const TextSink& write) : write_(write), data_(new char[kSize]) {}
  ExportText& operator<<(std::string_view text) {
    std::memcpy(at_, text.data(), text.size());
    at_ += text.size();
    return *this;
  }
  // A literal's length is known here, so its copy needs no call.
  template <std::size_t N>
  ExportText& operator<<(const char (&literal)[N]) {
    std::memcpy(at_, literal, N - 1);
    at_ += N - 1;
    return *this;
  }
  ExportText& operator<<(char ch) {
    *at_++ = ch;
    return *this;
  }
  ExportText& operator<<(int number) {
    at_ = std::to_chars(at_, at_ + 16, number).ptr;
    return *this;
  }
  void putHex(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    for (const char byte : bytes) {
      const auto code = static_cast<unsigned char>(byte);
      *this << kDigits[code >> 4] << kDigits[code & 15];
    }
  }
  const char* mark() const { return at_; }
  // Ends the content line written since `start`: folded if long, then CRLF.
  void endLine(const char* start) {
    if (static_cast<std::size_t>(at_ - start) <= kLineOctets) {
      *this << "\r\n";
      return;
    }
    const std::string line(start, static_cast<std::size_t>(at_ - start));
    at_ = data_.get() + (start - data_.get());
    foldContentLine(line, [this](std::string_view piece) { *this << piece; });
  }
  // Hands the text on when a bill might not fit; false once the sink refused.
  bool makeRoom() { return static_cast<std::size_t>(at_ - data_.get()) < kPiece || flush(); }
  bool flush() {
    const bool written =
        write_(std::string_view(data_.get(), static_cast<std::size_t>(at_ - data_.get())));
    at_ = data_.get();
    return written;
  }

 private:
  // Written to a pipe, fewer and larger pieces cost less.
  static constexpr std::size_t kPiece = 1 << 18;
  // More than one bill can write: every piece of it is bounded, the
  // longest its UID with a 255-byte name in hex, folded.
  static constexpr std::size_t kBillRoom = 4096;
  static_assert(kBillRoom > 3 * kMaxTextItem + 3 * kMaxStamp + 512);
  static constexpr std::size_t kSize = kPiece + kBillRoom;
  const TextSink& write_;
  std::unique_ptr<char[]> data_;
  char* at_ = data_.get();
};

bool needsEscape(char ch) { return ch == '\\' || ch == ';' || ch == ',' || ch == '\n'; }

void appendEscaped(std::string& out, std::string_view text) {
  if (std::none_of(text.begin(), text.end(), needsEscape)) {  // most name codes
    out += text;
    return;
  }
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

// The name code as an event shows it: the cell's three characters as
// UTF-8, without the padding, escaped. Most are three plain letters, which
// are all of that already; others are made in the two strings given.
std::string_view eventName(std::string_view code, std::string& glyphs, std::string& name) {
  const std::string_view field = code.substr(0, 3);
  if (std::all_of(field.begin(), field.end(),
                  [](char ch) { return ch > ' ' && ch < 0x7F && !needsEscape(ch); }))
    return field;
  glyphs.clear();
  appendCellName(glyphs, code, true);
  name.clear();
  appendEscaped(name, trimmed(glyphs));
  return name;
}

// What the export needs of each row: its place among the rows of its name
// code and due date, in table order (-1 for a row not exported), and its
// due date's index in `days`.
struct Exported {
  int place = -1;
  std::uint32_t day = 0;
};

// The rows come by day, in table order within a day; a day's names are
// counted in a small hash table (a day holds a few hundred rows at most in
// a large file). `days` gets each due date once; `leftOut` counts the rows
// with no real due date.
std::vector<Exported> exportedRows(const BillTable& table, std::vector<DaySlot>& days,
                                   int& leftOut) {
  // The name's first eight bytes in one number, and its length: names of
  // up to eight bytes are then the same when these are.
  struct Entry {
    std::uint64_t packed;
    std::uint32_t row;
    DaySlot slot;
    std::uint8_t length;  // up to 255
  };
  const auto entry = [](const Bill& bill, std::uint32_t row, DaySlot slot) {
    const std::string_view name = bill.name;
    std::uint64_t packed = 0;
    for (std::size_t i = 0; i < 8; ++i)
      packed = packed << 8 | (i < name.size() ? static_cast<unsigned char>(name[i]) : 0u);
    return Entry{packed, row, slot,
                 static_cast<std::uint8_t>(std::min<std::size_t>(name.size(), 255))};
  };
  const auto sameName = [&table](const Entry& a, const Entry& b) {
    return a.packed == b.packed && a.length == b.length &&
           (a.length <= 8 || table.rows[a.row].name == table.rows[b.row].name);
  };
  std::vector<std::uint32_t> undated;
  const std::vector<Entry> byDay =
      billsByDate<Entry>(table, CalendarDate{12, 31, kLastYear}, entry, undated);
  leftOut = static_cast<int>(undated.size());
  std::vector<Exported> rows(table.rows.size());
  // The first entry of each name seen on the day, and how many followed.
  struct Seen {
    const Entry* first = nullptr;
    int count = 0;
  };
  std::vector<Seen> seen;
  for (auto first = byDay.begin(); first != byDay.end();) {
    const auto end =
        std::find_if(first, byDay.end(), [&](const Entry& e) { return e.slot != first->slot; });
    const int bits = std::bit_width(static_cast<std::size_t>(end - first)) + 1;
    const std::size_t mask = (std::size_t{1} << bits) - 1;
    seen.assign(mask + 1, Seen{});
    const auto day = static_cast<std::uint32_t>(days.size());
    days.push_back(first->slot);
    for (auto at = first; at != end; ++at) {
      std::size_t h = static_cast<std::size_t>((at->packed * 0x9E3779B97F4A7C15u) >> (64 - bits));
      while (seen[h].first != nullptr && !sameName(*seen[h].first, *at)) h = (h + 1) & mask;
      if (seen[h].first == nullptr) seen[h].first = &*at;
      rows[at->row] = Exported{seen[h].count++, day};
    }
    first = end;
  }
  return rows;
}

// "Bill RNT\, $450.00\, due Tue 2026-12-22": the event's description and
// the text its reminder shows.
void writeDescription(ExportText& out, std::string_view name, std::string_view amount,
                      std::string_view shownDate) {
  const char* start = out.mark();
  out << "DESCRIPTION:Bill " << name << "\\, " << amount << "\\, due " << shownDate;
  out.endLine(start);
}

// The reminder of an outstanding bill, `trigger` before its due day. A
// display alarm must have a text to show: the event's description.
void writeAlarm(ExportText& out, std::string_view trigger, std::string_view name,
                std::string_view amount, std::string_view shownDate) {
  out << "BEGIN:VALARM\r\nACTION:DISPLAY\r\n";
  writeDescription(out, name, amount, shownDate);
  out << trigger << "END:VALARM\r\n";
}

}  // namespace

int exportCalendar(const BillTable& table, std::string_view stampUtc, std::string_view version,
                   const TextSink& write, int remindDays) {
  ExportText out(write);
  out << "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n";
  const char* start = out.mark();
  out << "PRODID:-//duemark//duemark " << version.substr(0, kMaxTextItem) << "//EN";
  out.endLine(start);
  out << "CALSCALE:GREGORIAN\r\n";
  const std::string stampLine = "DTSTAMP:" + std::string(stampUtc.substr(0, kMaxStamp)) + "\r\n";
  const std::string trigger = "TRIGGER:-P" + std::to_string(remindDays) + "D\r\n";

  int leftOut = 0;
  std::vector<DaySlot> daySlots;
  const std::vector<Exported> rows = exportedRows(table, daySlots, leftOut);
  // The date lines of each due date, made once: a large file has a few
  // hundred days for many thousand bills.
  struct DayTexts {
    std::string compact;  // "19850301"
    std::string lines;    // DTSTAMP, DTSTART and DTEND
    std::string shown;    // "Fri 1985-03-01"
  };
  std::vector<DayTexts> days;
  days.reserve(daySlots.size());
  for (const DaySlot slot : daySlots) {
    const CalendarDate due = dateOfSlot(slot);
    DayTexts& texts = days.emplace_back();
    appendCompactDate(texts.compact, due);
    texts.lines = stampLine + "DTSTART;VALUE=DATE:" + texts.compact + "\r\nDTEND;VALUE=DATE:";
    appendCompactDate(texts.lines, nextDay(due));
    texts.lines += "\r\n";
    texts.shown = weekdayLetters(due);
    texts.shown += ' ';
    appendIsoDate(texts.shown, due);
  }
  std::string glyphs, name;
  for (std::size_t row = 0; row < table.rows.size(); ++row) {
    if (rows[row].place < 0) continue;
    const Bill& bill = table.rows[row];
    const DayTexts& texts = days[rows[row].day];
    const std::string_view shownName = eventName(bill.name, glyphs, name);
    const CellAmount amount(bill.amount);
    // Digits, "$", ".", "-", "%", "E", "+": nothing in an amount needs escaping.
    const std::string_view shownAmount = trimmed(amount.text());

    out << "BEGIN:VEVENT\r\n";
    start = out.mark();
    out << "UID:" << texts.compact << '-';
    out.putHex(bill.name.view().substr(0, kMaxTextItem));  // as long as a name is read
    out << '-' << rows[row].place << "@duemark";
    out.endLine(start);
    out << texts.lines;
    start = out.mark();
    out << "SUMMARY:" << shownName << ' ' << shownAmount;
    out.endLine(start);
    writeDescription(out, shownName, shownAmount, texts.shown);
    out << "TRANSP:TRANSPARENT\r\n";
    if (remindDays > 0) writeAlarm(out, trigger, shownName, shownAmount, texts.shown);
    out << "END:VEVENT\r\n";
    if (!out.makeRoom()) return leftOut;
  }
  out << "END:VCALENDAR\r\n";
  out.flush();
  return leftOut;
}

CalendarExport exportCalendar(const BillTable& table, std::string_view stampUtc,
                              std::string_view version, int remindDays) {
  CalendarExport result;
  result.leftOut = exportCalendar(
      table, stampUtc, version,
      [&result](std::string_view piece) {
        result.text.append(piece);
        return true;
      },
      remindDays);
  return result;
}

}  // namespace duemark
