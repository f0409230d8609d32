#include "console/number_format.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "console/decimal_digits.h"

namespace duemark {

namespace {

// A magnitude as its exact significant decimal digits: value = d0.d1d2... x 10^exponent.
struct Digits {
  std::string digits;
  int exponent = 0;
};

// glibc prints the exact digits of a double when asked for enough of them
// (as std::to_chars does, whose tables would add 170 KB to the program
// linked with its own libstdc++):
// a float has at most 112 significant decimal digits, and no rounding of a
// total (a double below 1e60) depends on the digits past the 150th, so the
// rounding below sees the true value.
Digits exactDigits(double magnitude) {
  char buffer[200];
  int length = std::snprintf(buffer, sizeof buffer, "%.150e", magnitude);
  std::string text(buffer, static_cast<std::size_t>(length > 0 ? length : 0));
  Digits d;
  std::size_t e = text.find('e');
  for (std::size_t i = 0; i < e; ++i)
    if (isDigit(text[i])) d.digits += text[i];
  d.exponent = std::atoi(text.c_str() + e + 1);
  return d;
}

// Adds one to the last digit; returns true when the carry ran off the front
// (all nines), leaving the digits all zero.
bool incrementDigits(std::string& digits) {
  for (std::size_t i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return false;
    }
    digits[i] = '0';
  }
  return true;
}

// Keeps `keep` significant digits, a dropped remainder of one half or more
// rounding up (away from zero, since the digits are a magnitude).
void roundSignificant(Digits& d, std::size_t keep) {
  if (d.digits.size() <= keep) {
    d.digits.resize(keep, '0');
    return;
  }
  bool up = d.digits[keep] >= '5';
  d.digits.resize(keep);
  if (up && incrementDigits(d.digits)) {
    d.digits = "1" + std::string(keep - 1, '0');
    ++d.exponent;
  }
}

// Whole part (no leading zeros, maybe empty) and `decimals` decimal digits
// of a magnitude rounded half up at that decimal.
struct Fixed {
  std::string whole;
  std::string fraction;
};

Fixed roundFixed(double magnitude, std::size_t decimals) {
  char buffer[512];  // up to 309 digits before the point
  int length = std::snprintf(buffer, sizeof buffer, "%.160f", magnitude);
  std::string text(buffer, static_cast<std::size_t>(length > 0 ? length : 0));
  std::size_t point = text.find('.');
  std::string digits = text.substr(0, point) + text.substr(point + 1, decimals);
  bool up = text[point + 1 + decimals] >= '5';
  if (up && incrementDigits(digits)) digits.insert(digits.begin(), '1');
  Fixed f;
  f.fraction = digits.substr(digits.size() - decimals);
  f.whole = digits.substr(0, digits.size() - decimals);
  std::size_t first = f.whole.find_first_not_of('0');
  f.whole.erase(0, first == std::string::npos ? f.whole.size() : first);
  return f;
}

std::string twoDigitExponent(int exponent) {
  std::string text(1, exponent < 0 ? '-' : '+');
  int magnitude = std::abs(exponent);
  if (magnitude < 10) text += '0';
  return text + std::to_string(magnitude);
}

std::string notANumberText(float value) {
  if (std::isnan(value)) return " NaN";
  return value < 0 ? "-Inf" : " Inf";
}

constexpr double kExactPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10};
constexpr std::uint64_t kWholePowers[] = {
    1,           10,           100,           1000,           10000,
    100000,      1000000,      10000000,      100000000,      1000000000,
    10000000000, 100000000000, 1000000000000, 10000000000000, 100000000000000};

// Two decimal digits of each number below 100, "00" to "99".
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The seven digits of 1000000 <= value <= 9999999 at `text`.
void putSevenDigits(char* text, std::uint32_t value) {
  const std::uint32_t high = value / 10000, low = value % 10000;
  text[0] = static_cast<char>('0' + high / 100);
  std::memcpy(text + 1, kDigitPairs + 2 * (high % 100), 2);
  std::memcpy(text + 3, kDigitPairs + 2 * (low / 100), 2);
  std::memcpy(text + 5, kDigitPairs + 2 * (low % 100), 2);
}

// The digits of a whole number below 10^7 at `text`; returns their end.
char* putWhole(char* text, std::uint32_t value) {
  if (value < 10) {
    *text = static_cast<char>('0' + value);
    return text + 1;
  }
  if (value < 100) {
    std::memcpy(text, kDigitPairs + 2 * value, 2);
    return text + 2;
  }
  if (value >= 1000 && value < 10000) {
    std::memcpy(text, kDigitPairs + 2 * (value / 100), 2);
    std::memcpy(text + 2, kDigitPairs + 2 * (value % 100), 2);
    return text + 4;
  }
  return std::to_chars(text, text + 8, value).ptr;
}

}  // namespace

SignificantDigits significantDigits(float magnitude) {
  const double m = magnitude;
  // A first guess at the power of ten of the leading digit, from the power
  // of two: the same or one below; the checks below move it to the right one.
  // (A subnormal float's guess is far too small, and so goes to the exact
  // digits below, as its true power would.)
  const int binary = static_cast<int>(std::bit_cast<std::uint32_t>(magnitude) >> 23 & 0xFF) - 126;
  int leading = ((binary - 1) * 1233) >> 12;  // times log10(2), rounded down
  for (;;) {
    const int scale = 6 - leading;  // digits = magnitude x 10^scale
    if (scale >= 0 && scale <= 10) {
      // A float times 10^scale (2^scale x 5^scale, 5^10 < 2^24) is exact in
      // a double, and so is adding the half.
      const double scaled = m * kExactPowers[scale];
      if (scaled < 1e6) {
        --leading;
        continue;
      }
      if (scaled >= 1e7) {
        ++leading;
        continue;
      }
      const auto digits = static_cast<std::uint32_t>(scaled + 0.5);
      if (digits == 10000000) return {1000000, leading - 5};
      return {digits, leading - 6};
    }
    if (scale < 0 && m < 0x1p64) {
      // From 1E+07 on a float is a whole number: divide it as one.
      const auto whole = static_cast<std::uint64_t>(m);
      const std::uint64_t power = kWholePowers[-scale];
      const std::uint64_t quotient = whole / power;
      if (quotient < 1000000) {
        --leading;
        continue;
      }
      if (quotient >= 10000000) {
        ++leading;
        continue;
      }
      const auto digits =
          static_cast<std::uint32_t>(quotient + (2 * (whole % power) >= power ? 1 : 0));
      if (digits == 10000000) return {1000000, leading - 5};
      return {digits, leading - 6};
    }
    // Below 1E-04 or from 2^64 on: from the exact digits.
    Digits d = exactDigits(m);
    roundSignificant(d, 7);
    return {static_cast<std::uint32_t>(std::stoul(d.digits)), d.exponent - 6};
  }
}

namespace {

// numberText at `text`, which has kNumberItemRoom bytes of room: the
// digits are copied eight bytes at a time. Returns the text's end.
char* putNumberText(char* text, float value) {
  if (value == 0.0f) {  // a negative zero too
    *text++ = ' ';
    *text++ = '0';
    return text;
  }
  if (!std::isfinite(value)) {
    const std::string special = notANumberText(value);
    return std::copy(special.begin(), special.end(), text);
  }
  *text++ = value < 0 ? '-' : ' ';
  const float magnitude = std::fabs(value);
  // Months, days, years and whole amounts of up to seven digits need no
  // rounding: the common case of every data file line.
  if (magnitude < 1e7f && magnitude == std::trunc(magnitude))
    return putWhole(text, static_cast<std::uint32_t>(magnitude));
  const SignificantDigits d = significantDigits(magnitude);
  // The seven digits and '0's after them, so that a copy of eight bytes
  // from any digit stays inside.
  char digits[16];
  std::memset(digits, '0', sizeof digits);
  putSevenDigits(digits, d.digits);
  // The digits that are left once the trailing zeros are dropped: the
  // last byte of the first seven that is not '0'.
  std::uint64_t word = 0;
  std::memcpy(&word, digits, 8);
  word = (word ^ 0x3030303030303030u) & 0x00FFFFFFFFFFFFFFu;  // little-endian: digit i in byte i
  const int n = (71 - std::countl_zero(word)) / 8;            // the first digit is never '0'
  const int before = 7 + d.exponent;  // digits before the point: magnitude < 10^before
  const int k = before - n;           // magnitude = the n digits x 10^k

  if (k >= -7 && before <= 7) {
    if (before <= 0) {
      *text++ = '.';
      std::memset(text, '0', 8);
      text += -before;
      std::memcpy(text, digits, 8);
      return text + n;
    }
    // A whole number's dropped zeros are the digits' own '0's.
    std::memcpy(text, digits, 8);
    text += before;
    if (k >= 0) return text;
    *text++ = '.';
    std::memcpy(text, digits + before, 8);
    return text + n - before;
  }
  *text++ = digits[0];
  if (n > 1) {
    *text++ = '.';
    std::memcpy(text, digits + 1, 8);
    text += n - 1;
  }
  *text++ = 'E';
  const std::string exponent = twoDigitExponent(k + n - 1);
  return std::copy(exponent.begin(), exponent.end(), text);
}

}  // namespace

std::string numberText(float value) {
  char text[kNumberItemRoom];
  return std::string(text, putNumberText(text, value));
}

char* putNumberItem(char* at, float value) {
  at = putNumberText(at, value);
  *at++ = ' ';
  return at;
}

char* putWholeNumberItem(char* at, std::uint32_t value) {
  *at++ = ' ';
  if (value < 100) {
    // A month or a day: one digit or two, without a branch to guess
    // wrong (the pair "0d" copied from its digit, the byte after it
    // overwritten by the space).
    const std::uint32_t oneDigit = value < 10 ? 1 : 0;
    std::memcpy(at, kDigitPairs + 2 * value + oneDigit, 2);
    at += 2 - oneDigit;
  } else {
    at = putWhole(at, value);
  }
  *at++ = ' ';
  return at;
}

void appendNumberItem(std::string& out, float value) {
  char text[kNumberItemRoom];
  out.append(text, putNumberItem(text, value));
}

std::string formatUsing(double value, std::string_view picture) {
  std::size_t point = picture.find('.');
  const int before = static_cast<int>(point == std::string_view::npos ? picture.size() : point);
  // More decimals than any picture of the program has would run past the exact digits.
  const std::size_t decimals =
      point == std::string_view::npos ? 0 : std::min<std::size_t>(picture.size() - point - 1, 100);
  const bool negative = value < 0;  // a negative zero is not
  const std::string sign = negative ? "-$" : "$";
  if (!std::isfinite(value)) return "%" + sign + (std::isnan(value) ? "NaN" : "Inf");

  const double magnitude = std::fabs(value);
  Fixed f = roundFixed(magnitude, decimals);
  const std::string fraction = decimals > 0 ? "." + f.fraction : "";
  const int used = static_cast<int>(sign.size() + std::max<std::size_t>(f.whole.size(), 1));
  if (used <= before)
    return std::string(static_cast<std::size_t>(before - used), ' ') + sign +
           (f.whole.empty() ? "0" : f.whole) + fraction;
  if (used - before <= 4) return "%" + sign + f.whole + fraction;

  // Too wide even for the "%" form: the places after the dollar sign hold
  // the leading digits, then the decimals and a power of ten.
  const std::size_t leading = static_cast<std::size_t>(std::max(before - 1, 1));
  Digits d = exactDigits(magnitude);
  roundSignificant(d, leading + decimals);
  std::string text = "%" + sign + d.digits.substr(0, leading);
  if (decimals > 0) text += "." + d.digits.substr(leading);
  return text + "E" + twoDigitExponent(d.exponent - static_cast<int>(leading - 1));
}

std::string formatUsing(std::string_view text, std::string_view picture) {
  std::string field(text.substr(0, picture.size()));
  field.resize(picture.size(), ' ');
  return field;
}

float parseNumber(std::string_view text) {
  std::size_t i = 0;
  auto skipBlanks = [&] {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n')) ++i;
  };
  auto current = [&]() -> char {
    skipBlanks();
    if (i >= text.size()) return '\0';
    char ch = text[i];
    return (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch;
  };

  bool negative = false;
  if (char ch = current(); ch == '+' || ch == '-') {
    negative = ch == '-';
    ++i;
  }
  // Where the digits begin; the slow path below collects them again.
  const std::size_t digitsStart = i;
  bool sawPoint = false, sawDigit = false;
  // The digits as a whole number too, while they stay small enough.
  std::uint64_t whole = 0;
  int fractionDigits = 0;
  bool wholeFits = true;
  for (char ch = current(); isDigit(ch) || (ch == '.' && !sawPoint); ch = current()) {
    sawPoint = sawPoint || ch == '.';
    sawDigit = sawDigit || ch != '.';
    if (ch != '.') {
      if (whole < (std::uint64_t{1} << 40))
        whole = whole * 10 + static_cast<unsigned>(ch - '0');
      else
        wholeFits = false;
      if (sawPoint) ++fractionDigits;
    }
    ++i;
  }
  if (!sawDigit) return 0.0f;

  long exponent = 0;
  if (char ch = current(); ch == 'E' || ch == 'D') {
    ++i;
    bool negativeExponent = false;
    if (char s = current(); s == '+' || s == '-') {
      negativeExponent = s == '-';
      ++i;
    }
    // Saturate: far beyond any float either way, and no overflow.
    for (char d = current(); isDigit(d); d = current()) {
      if (exponent < 100000) exponent = exponent * 10 + (d - '0');
      ++i;
    }
    if (negativeExponent) exponent = -exponent;
  }

  // Amounts and dates are a few digits: when the digits and the power of ten
  // are both exact floats, one float multiply or divide rounds the exact
  // decimal once, to nearest, as strtof does, at a small part of its cost
  // (loading a large data file is mostly this function).
  const long scale = exponent - fractionDigits;
  if (wholeFits && whole <= (std::uint64_t{1} << 24) && scale >= -10 && scale <= 10) {
    float value = static_cast<float>(whole);
    value = scale < 0 ? value / kPowersOfTen[-scale] : value * kPowersOfTen[scale];
    return (negative ? -value : value) + 0.0f;  // no negative zero
  }

  // strtof rounds the exact decimal once, to nearest. The mantissa is the
  // digits and point scanned above, without the blanks between them.
  std::string exact = negative ? "-" : "";
  i = digitsStart;
  sawPoint = false;
  for (char ch = current(); isDigit(ch) || (ch == '.' && !sawPoint); ch = current()) {
    sawPoint = sawPoint || ch == '.';
    exact += ch;
    ++i;
  }
  exact += "e" + std::to_string(exponent);
  float value = std::strtof(exact.c_str(), nullptr);
  if (std::isinf(value)) value = std::copysign(FLT_MAX, value);
  return value + 0.0f;  // no negative zero
}

int roundToInteger(float value) {
  if (std::isnan(value)) return 0;
  float magnitude = std::fabs(value);
  if (magnitude >= 32768.0f) return value < 0 ? -32768 : 32767;
  float whole = std::trunc(magnitude);
  int result = static_cast<int>(whole) + (magnitude - whole >= 0.5f ? 1 : 0);
  if (value < 0) result = -result;
  return std::max(-32768, std::min(32767, result));
}

float floorOf(float value) { return std::floor(value) + 0.0f; }

int compareText(std::string_view a, std::string_view b) {
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    const auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

}  // namespace duemark
