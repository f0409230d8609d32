#include "reports/bill_texts.h"

#include <cmath>

#include "console/cp437.h"
#include "console/number_format.h"
#include "dates/date_rules.h"

namespace duemark {

namespace {

std::string trimmed(std::string text) {
  const auto first = text.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : text.substr(first);
}

}  // namespace

std::string isoDate(const CalendarDate& date) {
  // By hand rather than snprintf: an export writes two a bill.
  std::string text = "0000-00-00";
  auto put = [&text](std::size_t end, int value, int width) {
    for (int i = 0; i < width; ++i, value /= 10)
      text[end - static_cast<std::size_t>(i)] = static_cast<char>('0' + value % 10);
  };
  put(3, date.year, 4);
  put(6, date.month, 2);
  put(9, date.day, 2);
  return text;
}

std::string_view weekdayLetters(const CalendarDate& date) {
  // The page's own weekday names (" Sunday  ", "Wednesday", ...), shortened.
  const std::string_view name = weekdayNames[static_cast<std::size_t>(weekdayOf(date))];
  return name.substr(name.find_first_not_of(' '), 3);
}

std::string cellName(std::string_view name, bool utf8) {
  std::string out;
  appendGlyphs(out, formatUsing(name, kNamePicture), utf8);
  return out;
}

std::string cellAmount(float amount) { return formatUsing(std::fabs(amount), kCellAmountPicture); }

void appendGlyphs(std::string& out, std::string_view codes, bool utf8) {
  for (const char byte : codes) {
    const auto code = static_cast<std::uint8_t>(byte);
    if (code >= 0x20 && code < 0x7F) {
      out += byte;  // code page 437 and ASCII agree here
    } else if (utf8) {
      appendGlyphUtf8(out, code);
    } else {
      out += cp437ToAscii(code);
    }
  }
}

std::string storedDate(const Bill& bill) {
  return trimmed(numberText(bill.month)) + "-" + trimmed(numberText(bill.day)) + "-" +
         trimmed(numberText(bill.year));
}

bool isBlankRow(const Bill& bill) {
  return bill.name.empty() && bill.amount == 0 && bill.month == 0 && bill.day == 0 &&
         bill.year == 0;
}

}  // namespace duemark
