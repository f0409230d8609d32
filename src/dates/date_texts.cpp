#include "dates/date_texts.h"

#include "dates/date_rules.h"

namespace duemark {

namespace {

// `value` as `width` digits, zeros in front, ending just before `end`.
void putDigits(char* end, int value, int width) {
  for (int i = 0; i < width; ++i, value /= 10) *--end = static_cast<char>('0' + value % 10);
}

}  // namespace

IsoDateText::IsoDateText(const CalendarDate& date) : text{0, 0, 0, 0, '-', 0, 0, '-', 0, 0} {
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
  // Every digit checked at once: a record holds two dates a line.
  unsigned notDigits = 0;
  const auto digit = [&](std::size_t at) {
    const unsigned value = static_cast<unsigned char>(text[at]) - unsigned{'0'};
    notDigits |= value > 9;
    return static_cast<int>(value);
  };
  const CalendarDate date{digit(5) * 10 + digit(6), digit(8) * 10 + digit(9),
                          ((digit(0) * 10 + digit(1)) * 10 + digit(2)) * 10 + digit(3)};
  if (notDigits != 0 || !isRealDate(date)) return std::nullopt;
  return date;
}

}  // namespace duemark
