#pragma once
// The program's number and text rules: how a single-precision number becomes
// text (plain, or laid out by a picture), how text becomes a number, how a
// number becomes a whole number, and how texts are ordered.

#include <cstdint>
#include <string>
#include <string_view>

namespace duemark {

// Sign position, then up to seven significant digits: 12.5 -> " 12.5",
// 0.5 -> " .5", 12345678 -> " 1.234568E+07". Halves round away from zero on
// the exact binary value; a negative zero is plain zero.
std::string numberText(float value);
// numberText of the value appended to `out`, and one space: a data file's
// number item.
void appendNumberItem(std::string& out, float value);
// The same item written at `at`, which has room for kNumberItemRoom bytes
// (more than the item takes); returns its end.
inline constexpr std::size_t kNumberItemRoom = 32;
char* putNumberItem(char* at, float value);
// putNumberItem of a whole number below 10^7, from the number itself.
char* putWholeNumberItem(char* at, std::uint32_t value);

// The seven significant digits numberText takes of a positive finite
// magnitude, before it drops their trailing zeros: the magnitude rounds to
// digits x 10^exponent, with 1000000 <= digits <= 9999999.
struct SignificantDigits {
  std::uint32_t digits = 0;
  int exponent = 0;
};
SignificantDigits significantDigits(float magnitude);

// formatUsing with a numeric picture: "$$##.##" (7 characters) or
// "$$####.##" (9 characters). Too wide: "%" and the full figure. Wider
// still (from ten million with "$$##.##", a thousand million with
// "$$####.##"): "%", "$", as many digits as the places after the dollar
// sign, two decimals and a power of ten: 12345678 -> "%$123.46E+05".
// Takes a double for the totals; every float converts to it exactly.
std::string formatUsing(double value, std::string_view picture);
// formatUsing with the text picture "\ \": the first three characters, padded.
std::string formatUsing(std::string_view text, std::string_view picture);

inline constexpr std::string_view kCellAmountPicture = "$$##.##";
inline constexpr std::string_view kTotalPicture = "$$####.##";
inline constexpr std::string_view kNamePicture = "\\ \\";

// The number at the start of the text, 0 if there is none. The exact digits
// are rounded once; a value beyond the float range gives +-FLT_MAX (never
// infinity), which every range check refuses.
float parseNumber(std::string_view text);
// 1 to 1E+10, each an exact float: digits of up to 2^24 divided or
// multiplied by one are the exact decimal rounded once, as strtof rounds it.
inline constexpr float kPowersOfTen[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f,
                                         1e6f, 1e7f, 1e8f, 1e9f, 1e10f};

// Halves away from zero, clamped to -32768..32767.
int roundToInteger(float value);
float floorOf(float value);

// <0, 0, >0 by unsigned character codes; a prefix is the smaller.
int compareText(std::string_view a, std::string_view b);

}  // namespace duemark
