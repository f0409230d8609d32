#include "ledger/event_uid.h"

#include <bit>
#include <cstdint>

#include "console/data_items.h"
#include "dates/date_rules.h"
#include "dates/date_texts.h"

namespace duemark {

namespace {

bool hasEvent(const Bill& bill, bool asBeforePayments) {
  // A NaN amount is not negative: its bill is exported as the cell shows it.
  return bill.hasRealDate() && (!(bill.amount < 0) || (asBeforePayments && bill.paidThisRun));
}

}  // namespace

std::vector<int> eventPlaces(const BillTable& table, bool asBeforePayments) {
  // One open-addressed table of (date, name) for the whole file: the name's
  // first eight bytes in one number with its length and date, so that most
  // names compare without reading their text.
  struct Seen {
    std::uint64_t packed = 0;
    std::uint32_t key = 0;  // the date's key, 0 for a free entry
    std::uint32_t row = 0;  // the first row seen
    int count = 0;
  };
  const std::size_t rows = table.rows.size();
  const int bits = std::bit_width(rows) + 1;
  const std::size_t mask = (std::size_t{1} << bits) - 1;
  std::vector<Seen> seen(mask + 1);
  std::vector<int> places(rows, -1);
  for (std::uint32_t row = 0; row < rows; ++row) {
    const Bill& bill = table.rows[row];
    if (!hasEvent(bill, asBeforePayments)) continue;
    const std::string_view name = bill.name;
    std::uint64_t packed = name.size();
    for (std::size_t i = 0; i < 8; ++i)
      packed = packed << 8 | (i < name.size() ? static_cast<unsigned char>(name[i]) : 0u);
    packed ^= name.size() << 56;
    const auto key = static_cast<std::uint32_t>(dateKey(bill.dueDate()));
    std::size_t h = static_cast<std::size_t>(((packed ^ key) * 0x9E3779B97F4A7C15u) >> (64 - bits));
    for (;; h = (h + 1) & mask) {
      Seen& entry = seen[h];
      if (entry.key == 0) {
        entry = Seen{packed, key, row, 0};
        break;
      }
      if (entry.key == key && entry.packed == packed &&
          (name.size() <= 8 || table.rows[entry.row].name == name))
        break;
    }
    places[row] = seen[h].count++;
  }
  return places;
}

void appendEventUid(std::string& out, const CalendarDate& due, std::string_view name, int place) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  appendCompactDate(out, due);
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
