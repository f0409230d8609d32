#pragma once
// Decimal digits at fixed places of a text: the dates of the files, the
// cents of an amount, a status code. Inline, as the loader and the reports
// read and write many of them. A number of any length is std::to_chars'
// and std::from_chars' job, but where a text is built from its right end.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace duemark {

// Whether `ch` is one of 0-9.
constexpr bool isDigit(char ch) { return ch >= '0' && ch <= '9'; }

// Whether `text` is one or more of the digits 0-9 and nothing else.
constexpr bool isDigitText(std::string_view text) {
  if (text.empty()) return false;
  for (const char ch : text)
    if (!isDigit(ch)) return false;
  return true;
}

// The `count` characters of `text` from `at` (at most nine) read as digits:
// their value, or -1 when one of them is not a digit or lies past the end.
constexpr int digitsAt(std::string_view text, std::size_t at, std::size_t count) {
  if (at > text.size() || count > text.size() - at) return -1;
  // Every digit checked at once, not one branch each: a record holds two
  // dates a line.
  std::uint32_t value = 0;
  bool notDigits = false;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t digit = static_cast<unsigned char>(text[at + i]) - std::uint32_t{'0'};
    notDigits |= digit > 9;
    value = value * 10 + digit;
  }
  return notDigits ? -1 : static_cast<int>(value);
}

// The last `width` digits of `value`, zeros in front, written to end just
// before `end`; returns where they start.
constexpr char* putDigits(char* end, std::uint32_t value, int width) {
  for (int i = 0; i < width; ++i, value /= 10) *--end = static_cast<char>('0' + value % 10);
  return end;
}

// All the digits of `value`, one for 0, written to end just before `end`;
// returns where they start.
constexpr char* putNumber(char* end, std::uint32_t value) {
  do {
    *--end = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  return end;
}

}  // namespace duemark
