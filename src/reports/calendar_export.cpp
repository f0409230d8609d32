#include "reports/calendar_export.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "console/data_items.h"
#include "console/trimmed.h"
#include "dates/date_rules.h"
#include "ledger/bills_by_date.h"
#include "ledger/event_uid.h"
#include "reports/bill_texts.h"
#include "reports/ical_text.h"

namespace duemark {

namespace {

constexpr std::size_t kMaxStamp = 32;  // "YYYYMMDDTHHMMSSZ" is 16

// Every piece of a bill's event is bounded, the longest its UID with a
// 255-byte name in hex, folded.
static_assert(ReportText::kBillRoom > 3 * kMaxTextItem + 3 * kMaxStamp + 512);

// Folds the content line written since `start`, then CRLF.
[[gnu::noinline]] void foldLine(ReportText& out, const char* start) {
  const std::string line(start, static_cast<std::size_t>(out.mark() - start));
  out.cutTo(start);
  foldContentLine(line, [&out](std::string_view piece) { out << piece; });
}

// Ends the content line written since `start`: folded if long (a rare
// name), then CRLF.
inline void endLine(ReportText& out, const char* start) {
  if (static_cast<std::size_t>(out.mark() - start) <= kContentLineOctets) {
    out << "\r\n";
  } else {
    foldLine(out, start);
  }
}

// The events of bills paid lately, under the UIDs they had while due, as
// cancelled and changed once (SEQUENCE:1), so that a calendar that updates
// events by UID shows them paid. `paid` is newest first: a UID paid twice
// gets its latest payment. A UID in `taken` (an outstanding bill's now: its
// place was freed when the paid one left the file) stays that bill's alone.
bool writePaidEvents(ReportText& out, const std::vector<Payment>& paid,
                     std::unordered_set<std::string_view>& taken, std::string_view stampLine) {
  std::string glyphs, name, due;
  for (const Payment& payment : paid) {
    if (!payment.dueOn || !isEventUid(payment.uid) || !taken.insert(payment.uid).second) continue;
    const std::string_view shownName = eventName(payment.name, glyphs, name);
    const CellAmount amount(payment.value);
    const std::string_view shownAmount = trimmed(amount.text());
    out << "BEGIN:VEVENT\r\n";
    const char* start = out.mark();
    out << "UID:" << payment.uid;
    endLine(out, start);
    due.clear();
    appendCompactDate(due, *payment.dueOn);
    out << stampLine << "DTSTART;VALUE=DATE:" << due << "\r\nDTEND;VALUE=DATE:";
    due.clear();
    appendCompactDate(due, nextDay(*payment.dueOn));
    out << due << "\r\nSEQUENCE:1\r\nSTATUS:CANCELLED\r\n";
    start = out.mark();
    out << "SUMMARY:" << shownName << ' ' << shownAmount << " paid";
    endLine(out, start);
    start = out.mark();
    due.clear();
    appendIsoDate(due, *payment.dueOn);
    out << "DESCRIPTION:Bill " << shownName << "\\, " << shownAmount << "\\, due "
        << weekdayLetters(*payment.dueOn) << ' ' << due << "\\, paid ";
    due.clear();
    appendIsoDate(due, payment.paidOn);
    out << due;
    endLine(out, start);
    out << "TRANSP:TRANSPARENT\r\nEND:VEVENT\r\n";
    if (!out.makeRoom()) return false;
  }
  return true;
}

// "Bill RNT\, $450.00\, due Tue 2026-12-22": the event's description and
// the text its reminder shows.
void writeDescription(ReportText& out, std::string_view name, std::string_view amount,
                      std::string_view shownDate) {
  const char* start = out.mark();
  out << "DESCRIPTION:Bill " << name << "\\, " << amount << "\\, due " << shownDate;
  endLine(out, start);
}

// The reminder of an outstanding bill, `trigger` before its due day. A
// display alarm must have a text to show: the event's description.
void writeAlarm(ReportText& out, std::string_view trigger, std::string_view name,
                std::string_view amount, std::string_view shownDate) {
  out << "BEGIN:VALARM\r\nACTION:DISPLAY\r\n";
  writeDescription(out, name, amount, shownDate);
  out << trigger << "END:VALARM\r\n";
}

}  // namespace

int exportCalendar(const BillTable& table, std::string_view stampUtc, std::string_view version,
                   const TextSink& write, int remindDays, const std::vector<Payment>& paid) {
  ReportText out(write);
  out << "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n";
  const char* start = out.mark();
  out << "PRODID:-//duemark//duemark " << version.substr(0, kMaxTextItem) << "//EN";
  endLine(out, start);
  out << "CALSCALE:GREGORIAN\r\n";
  const std::string stampLine = "DTSTAMP:" + std::string(stampUtc.substr(0, kMaxStamp)) + "\r\n";
  const std::string trigger = "TRIGGER:-P" + std::to_string(remindDays) + "D\r\n";

  const std::vector<int> places = eventPlaces(table, false);
  int leftOut = 0;
  for (std::size_t row = 0; row < table.rows.size(); ++row) {
    const Bill& bill = table.rows[row];
    leftOut += places[row] < 0 && !(bill.amount < 0) && !isBlankRow(bill) && !bill.hasRealDate();
  }
  // The date lines of each due date, made once: a large file has a few
  // hundred days for many thousand bills.
  struct DayTexts {
    std::string compact;  // "19850301"
    std::string lines;    // DTSTAMP, DTSTART and DTEND
    std::string shown;    // "Fri 1985-03-01"
  };
  std::vector<DayTexts> days;
  std::vector<std::int32_t> dayOfSlot(kDaySlots, -1);
  const auto textsOf = [&](DaySlot slot) -> const DayTexts& {
    std::int32_t& index = dayOfSlot[slot];
    if (index >= 0) return days[static_cast<std::size_t>(index)];
    const CalendarDate due = dateOfSlot(slot);
    index = static_cast<std::int32_t>(days.size());
    DayTexts& texts = days.emplace_back();
    appendCompactDate(texts.compact, due);
    texts.lines = stampLine + "DTSTART;VALUE=DATE:" + texts.compact + "\r\nDTEND;VALUE=DATE:";
    appendCompactDate(texts.lines, nextDay(due));
    texts.lines += "\r\n";
    texts.shown = weekdayLetters(due);
    texts.shown += ' ';
    appendIsoDate(texts.shown, due);
    return texts;
  };
  std::string glyphs, name, uid;
  // The UIDs of the paid events, and whether an outstanding bill has one.
  std::unordered_set<std::string_view> paidUids, taken;
  for (const Payment& payment : paid) paidUids.insert(payment.uid);
  for (std::size_t row = 0; row < table.rows.size(); ++row) {
    if (places[row] < 0) continue;
    const Bill& bill = table.rows[row];
    const DayTexts& texts = textsOf(bill.dueDay);  // a row with an event has a real date
    const std::string_view shownName = eventName(bill.name, glyphs, name);
    const CellAmount amount(bill.amount);
    // Digits, "$", ".", "-", "%", "E", "+": nothing in an amount needs escaping.
    const std::string_view shownAmount = trimmed(amount.text());

    out << "BEGIN:VEVENT\r\n";
    start = out.mark();
    uid.clear();
    appendEventUid(uid, texts.compact, bill.name, places[row]);
    if (!paidUids.empty())
      if (const auto found = paidUids.find(uid); found != paidUids.end()) taken.insert(*found);
    out << "UID:" << uid;
    endLine(out, start);
    out << texts.lines;
    start = out.mark();
    out << "SUMMARY:" << shownName << ' ' << shownAmount;
    endLine(out, start);
    writeDescription(out, shownName, shownAmount, texts.shown);
    out << "TRANSP:TRANSPARENT\r\n";
    if (remindDays > 0) writeAlarm(out, trigger, shownName, shownAmount, texts.shown);
    out << "END:VEVENT\r\n";
    if (!out.makeRoom()) return leftOut;
  }
  if (!writePaidEvents(out, paid, taken, stampLine)) return leftOut;
  out << "END:VCALENDAR\r\n";
  out.flush();
  return leftOut;
}

CalendarExport exportCalendar(const BillTable& table, std::string_view stampUtc,
                              std::string_view version, int remindDays,
                              const std::vector<Payment>& paid) {
  CalendarExport result;
  result.leftOut = exportCalendar(
      table, stampUtc, version,
      [&result](std::string_view piece) {
        result.text.append(piece);
        return true;
      },
      remindDays, paid);
  return result;
}

}  // namespace duemark
