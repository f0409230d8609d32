#include "dates/date_texts.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "console/decimal_digits.h"
#include "dates/date_rules.h"

namespace duemark {

IsoDateText::IsoDateText(const CalendarDate& date) : text{0, 0, 0, 0, '-', 0, 0, '-', 0, 0} {
  if constexpr (std::endian::native == std::endian::little) {
    // Put together in registers and stored whole: a report copies the text
    // eight bytes at a time, which stalls on bytes stored one at a time.
    const auto digit = [](int value, int at) {
      return static_cast<std::uint64_t>('0' + value % 10) << (8 * at);
    };
    const int year = date.year, month = date.month, day = date.day;
    const std::uint64_t head = digit(year / 1000, 0) | digit(year / 100, 1) | digit(year / 10, 2) |
                               digit(year, 3) | digit(month / 10, 5) | digit(month, 6) |
                               std::uint64_t{'-'} << 32 | std::uint64_t{'-'} << 56;
    const auto tail = static_cast<std::uint16_t>(digit(day / 10, 0) | digit(day, 1));
    std::memcpy(text, &head, sizeof head);
    std::memcpy(text + sizeof head, &tail, sizeof tail);
    return;
  }
  putDigits(text + 4, date.year, 4);
  putDigits(text + 7, date.month, 2);
  putDigits(text + 10, date.day, 2);
}

void appendIsoDate(std::string& out, const CalendarDate& date) { out += IsoDateText(date); }

void appendCompactDate(std::string& out, const CalendarDate& date) {
  char text[8];
  putDigits(text + 4, date.year, 4);
  putDigits(text + 6, date.month, 2);
  putDigits(text + 8, date.day, 2);
  out.append(text, sizeof text);
}

std::optional<CalendarDate> parseIsoDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  const int year = digitsAt(text, 0, 4), month = digitsAt(text, 5, 2), day = digitsAt(text, 8, 2);
  if ((year | month | day) < 0 || !isRealDate(CalendarDate{month, day, year})) return std::nullopt;
  // Made anew from the numbers, not copied from the one checked: a copy
  // read back whole from where it was written a field at a time stalls.
  return CalendarDate{month, day, year};
}

}  // namespace duemark
