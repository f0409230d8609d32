#include "dates/date_texts.h"

#include "dates/date_rules.h"

namespace duemark {

namespace {

// `value` as `width` digits, zeros in front, ending just before `end`.
void putDigits(char* end, int value, int width) {
  for (int i = 0; i < width; ++i, value /= 10) *--end = static_cast<char>('0' + value % 10);
}

// The number the digits of `text` make; -1 when one is not a digit.
int digitsValue(std::string_view text) {
  int value = 0;
  for (const char ch : text) {
    if (ch < '0' || ch > '9') return -1;
    value = value * 10 + (ch - '0');
  }
  return value;
}

}  // namespace

void appendIsoDate(std::string& out, const CalendarDate& date) {
  char text[10] = {0, 0, 0, 0, '-', 0, 0, '-', 0, 0};
  putDigits(text + 4, date.year, 4);
  putDigits(text + 7, date.month, 2);
  putDigits(text + 10, date.day, 2);
  out.append(text, sizeof text);
}

void appendCompactDate(std::string& out, const CalendarDate& date) {
  char text[8];
  putDigits(text + 4, date.year, 4);
  putDigits(text + 6, date.month, 2);
  putDigits(text + 8, date.day, 2);
  out.append(text, sizeof text);
}

std::optional<CalendarDate> parseIsoDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  const CalendarDate date{digitsValue(text.substr(5, 2)), digitsValue(text.substr(8, 2)),
                          digitsValue(text.substr(0, 4))};
  if (!isRealDate(date)) return std::nullopt;
  return date;
}

}  // namespace duemark
