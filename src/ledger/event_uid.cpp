#include "ledger/event_uid.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>

#include "console/hex_digits.h"
#include "dates/date_texts.h"
#include "ledger/bills_by_date.h"
#include "ledger/data_items.h"

namespace duemark {

namespace {

// The first eight bytes of a name in one number: with the length, names of
// up to eight bytes are the same when these are.
std::uint64_t packedName(std::string_view name) {
  std::uint64_t packed = 0;
  for (std::size_t i = 0; i < 8; ++i)
    packed = packed << 8 | (i < name.size() ? static_cast<unsigned char>(name[i]) : 0u);
  return packed;
}

}  // namespace

std::vector<int> eventPlaces(const BillTable& table, bool asBeforePayments,
                             const RecordedUids& recorded) {
  // The rows come by day, in table order within a day (only their numbers
  // are sorted, 4 bytes a row); a day's names are counted in a small hash
  // table (a day holds a few hundred rows at most in a large file).
  std::vector<std::uint32_t> undated;
  const std::vector<std::uint32_t> byDay = billsByDate<std::uint32_t>(
      table, CalendarDate{12, 31, kLastYear},
      [](const Bill&, std::uint32_t row, DaySlot) { return row; }, undated, asBeforePayments);
  std::vector<int> places(table.rows.size(), -1);
  // The first row of each name seen on the day, and how many followed.
  struct Seen {
    std::uint64_t packed = 0;
    const Bill* first = nullptr;
    int count = 0;
  };
  std::vector<Seen> seen;
  std::string due, uid;
  // Whether the record holds the UID of `place` among `name`'s on the day.
  const auto isRecorded = [&](std::string_view name, int place) {
    uid.clear();
    appendEventUid(uid, due, name, place);
    return recorded.contains(uid);
  };
  for (auto first = byDay.begin(); first != byDay.end();) {
    const DaySlot slot = table.rows[*first].dueDay;
    const auto end = std::find_if(
        first, byDay.end(), [&](std::uint32_t row) { return table.rows[row].dueDay != slot; });
    if (!recorded.empty()) {
      due.clear();
      appendCompactDate(due, dateOfSlot(slot));
    }
    const int bits = std::bit_width(static_cast<std::size_t>(end - first)) + 1;
    const std::size_t mask = (std::size_t{1} << bits) - 1;
    seen.assign(mask + 1, Seen{});
    for (auto at = first; at != end; ++at) {
      const Bill& bill = table.rows[*at];
      if (bill.paymentRecorded) continue;  // its UID is the record's now
      const std::string_view name = bill.name;
      const std::uint64_t packed = packedName(name);
      const auto sameName = [&](const Seen& s) {
        return s.packed == packed && s.first->name.size() == name.size() &&
               (name.size() <= 8 || s.first->name == name);
      };
      std::size_t h = static_cast<std::size_t>((packed * 0x9E3779B97F4A7C15u) >> (64 - bits));
      while (seen[h].first != nullptr && !sameName(seen[h])) h = (h + 1) & mask;
      if (seen[h].first == nullptr) seen[h] = Seen{packed, &bill, 0};
      int place = seen[h].count;
      if (!recorded.empty())
        while (isRecorded(name, place)) ++place;
      seen[h].count = place + 1;
      places[*at] = place;
    }
    first = end;
  }
  return places;
}

void appendEventUid(std::string& out, std::string_view compactDue, std::string_view name,
                    int place) {
  name = name.substr(0, kMaxTextItem);  // as long as a name is read
  // Made in place, then appended once: the export makes one a bill.
  char text[2 * kMaxTextItem + 64];
  char* at = text;
  const std::size_t dueSize = std::min<std::size_t>(compactDue.size(), 16);
  at = std::copy_n(compactDue.data(), dueSize, at);
  *at++ = '-';
  for (const char byte : name) {
    const auto code = static_cast<unsigned char>(byte);
    *at++ = hexDigit(code >> 4, HexCase::kUpper);
    *at++ = hexDigit(code & 15, HexCase::kUpper);
  }
  *at++ = '-';
  at = std::to_chars(at, text + sizeof text, place).ptr;
  static constexpr std::string_view kEnd = "@duemark";
  at = std::copy_n(kEnd.data(), kEnd.size(), at);
  out.append(text, static_cast<std::size_t>(at - text));
}

}  // namespace duemark
