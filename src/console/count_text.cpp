/*
 * Builds a bounded int from text, digit by digit.
 */
#include "console/count_text.h"

namespace duemark {

std::optional<int> parseCount(std::string_view text, std::size_t maxDigits, int most) {
  if (!isDigitText(text) || text.size() > maxDigits) return std::nullopt;
  int value = 0;
  for (const char ch : text) {
    const int digit = ch - '0';
    if (value > (most - digit) / 10) return std::nullopt;  // past `most`, before it overflows
    value = value * 10 + digit;
  }
  // Still needed: with most 5, a lone 7 passes the loop's test because -2 / 10 truncates to 0.
  if (value > most) return std::nullopt;
  return value;
}

}  // namespace duemark
