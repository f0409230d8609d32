#include "ledger/event_uid.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "console/data_items.h"
#include "ledger/bills_by_date.h"

namespace duemark {

std::vector<int> eventPlaces(const BillTable& table, bool asBeforePayments) {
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
  // The rows come by day, in table order within a day; a day's names are
  // counted in a small hash table (a day holds a few hundred rows at most
  // in a large file).
  std::vector<std::uint32_t> undated;
  const std::vector<Entry> byDay = billsByDate<Entry>(table, CalendarDate{12, 31, kLastYear},
                                                      entry, undated, asBeforePayments);
  std::vector<int> places(table.rows.size(), -1);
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
    for (auto at = first; at != end; ++at) {
      std::size_t h = static_cast<std::size_t>((at->packed * 0x9E3779B97F4A7C15u) >> (64 - bits));
      while (seen[h].first != nullptr && !sameName(*seen[h].first, *at)) h = (h + 1) & mask;
      if (seen[h].first == nullptr) seen[h].first = &*at;
      places[at->row] = seen[h].count++;
    }
    first = end;
  }
  return places;
}

void appendEventUid(std::string& out, std::string_view compactDue, std::string_view name,
                    int place) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  out += compactDue;
  out += '-';
  for (const char byte : name.substr(0, kMaxTextItem)) {  // as long as a name is read
    const auto code = static_cast<unsigned char>(byte);
    out += kDigits[code >> 4];
    out += kDigits[code & 15];
  }
  out += '-';
  out += std::to_string(place);
  out += "@duemark";
}

}  // namespace duemark
