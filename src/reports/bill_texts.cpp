#include "reports/bill_texts.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "console/cp437.h"
#include "console/decimal_digits.h"
#include "console/number_format.h"
#include "console/trimmed.h"
#include "dates/date_rules.h"

namespace duemark {

std::string_view weekdayLetters(const CalendarDate& date) {
  // The page's own weekday names (" Sunday  ", "Wednesday", ...), shortened.
  const std::string_view name = weekdayNames[static_cast<std::size_t>(weekdayOf(date))];
  return trimmed(name).substr(0, 3);
}

void appendCellName(std::string& out, std::string_view name, bool utf8) {
  appendGlyphs(out, formatUsing(name, kNamePicture), utf8);
}

bool isPlainAscii(std::string_view text) {
  for (const char byte : text)
    if (byte < 0x20 || byte >= 0x7F) return false;
  return true;
}

namespace {
// From here on the cell shows no cents.
constexpr double kWidestCents = 999999999.5;
}  // namespace

double shownCents(float amount) {
  // A float times 100 is exact in a double, and adding the half is exact
  // too, so the whole part of the sum is the cents rounded half up. A float
  // of ten million or more is whole, and a hundred times it exact.
  const double scaled = std::fabs(static_cast<double>(amount)) * 100;
  return scaled < kWidestCents ? std::floor(scaled + 0.5) : scaled;
}

std::string shownTotal(double value) {
  return std::string(trimmed(formatUsing(value, kTotalPicture)));
}

CellAmount::CellAmount(float amount) {
  // Below ten million dollars the cell's picture is "$" and the rounded
  // cents, right aligned in 7 places, or after a "%" from $1000.00 on:
  // written here directly. A float times 100 is exact in a double, so the
  // halves round as formatUsing rounds them. Anything wider takes
  // formatUsing's power-of-ten form.
  const double scaled = std::fabs(static_cast<double>(amount)) * 100;
  const long cents = scaled < kWidestCents ? static_cast<long>(scaled + 0.5) : -1;
  if (cents < 0) {  // too wide, or not a number
    const std::string wide = formatUsing(std::fabs(amount), kCellAmountPicture);
    size_ = wide.copy(text_, sizeof text_);
    return;
  }
  // Built from the right end of the buffer, then moved to its start.
  char* const end = text_ + sizeof text_;
  char* at = putDigits(end, static_cast<std::uint32_t>(cents % 100), 2);
  *--at = '.';
  at = putNumber(at, static_cast<std::uint32_t>(cents / 100));
  *--at = '$';
  if (cents >= 100'000) {
    *--at = '%';
  } else {
    while (end - at < 7) *--at = ' ';
  }
  size_ = static_cast<std::size_t>(end - at);
  std::memmove(text_, at, size_);
}

void appendGlyphs(std::string& out, std::string_view codes, bool utf8) {
  if (isPlainAscii(codes)) {  // most name codes: code page 437 and ASCII agree
    out += codes;
    return;
  }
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
  const DateNumbers numbers = bill.dateNumbers();
  std::string date(trimmed(numberText(numbers.month)));
  date += '-';
  date += trimmed(numberText(numbers.day));
  date += '-';
  date += trimmed(numberText(numbers.year));
  return date;
}

}  // namespace duemark
