/*
 * Checks the decimal helpers in both directions: isDigit, isDigitText and digitsAt examine text,
 * while putDigits and putNumber write it. The writers take a pointer to just past the place of the
 * last digit and return the start of what they wrote. Their tests surround that place with '#' to
 * show that no other byte changes.
 */
#include "console/decimal_digits.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace duemark {
namespace {

TEST(DecimalDigits, ADigitIsZeroToNineAlone) {
  // The counter is an int because a signed char could never reach 128 to end the loop.
  for (int ch = -128; ch < 128; ++ch)
    EXPECT_EQ(isDigit(static_cast<char>(ch)), ch >= '0' && ch <= '9') << ch;
}

TEST(DecimalDigits, DigitTextIsNotEmptyAndHoldsNothingElse) {
  EXPECT_TRUE(isDigitText("0123456789"));
  EXPECT_TRUE(isDigitText("7"));
  for (const char* text : {"", "12 ", " 12", "/", ":", "1.5", "-1", "+1", "\xb9"})
    EXPECT_FALSE(isDigitText(text)) << "'" << text << "'";
  // The explicit length keeps the zero byte inside the view. The literal is split because "\02" in
  // one piece would be a single octal escape.
  EXPECT_FALSE(
      isDigitText(std::string_view("1\0"
                                   "2",
                                   3)));
}

// -1 marks a refusal. An empty range at the very end is still within the text, so place 3 of "123"
// gives 0, but place 3 of "12" lies beyond it and gives -1.
TEST(DecimalDigits, DigitsAtAPlaceAreAllDigitsWithinTheText) {
  struct Case {
    std::string_view text;
    std::size_t at, count;
    int value;
  };
  const Case cases[] = {
      {"2027-01-05", 0, 4, 2027}, {"2027-01-05", 5, 2, 1},
      {"2027-01-05", 8, 2, 5},    {"HTTP/1.1 412 x", 9, 3, 412},
      {"0000", 0, 4, 0},          {"999999999", 0, 9, 999999999},
      {"123", 1, 2, 23},          {"123", 3, 0, 0},
      {"2027-01-05", 3, 2, -1},   {"12", 1, 2, -1},
      {"12", 3, 0, -1},           {"1/3", 0, 3, -1},
      {"1:3", 0, 3, -1},          {" 12", 0, 3, -1},
      {"\xb1\xb2", 0, 2, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(digitsAt(c.text, c.at, c.count), c.value) << "'" << c.text << "' " << c.at;
}

TEST(DecimalDigits, AFixedWidthKeepsTheLastDigitsWithZerosInFront) {
  struct Case {
    std::uint32_t value;
    int width;
    std::string_view text;
  };
  const Case cases[] = {
      {0, 2, "00"},
      {5, 2, "05"},
      {42, 2, "42"},
      {2027, 4, "2027"},
      {85, 4, "0085"},
      {2027, 2, "27"},
      {4294967295u, 10, "4294967295"},
      {7, 0, ""},
  };
  for (const Case& c : cases) {
    std::string text(12, '#');
    // Ten digits, the longest case, fill indexes 1 to 10, which leaves a '#' on both sides to
    // check.
    char* const end = text.data() + 11;
    char* const start = putDigits(end, c.value, c.width);
    EXPECT_EQ(start, end - c.width) << c.value;
    EXPECT_EQ(std::string_view(start, static_cast<std::size_t>(c.width)), c.text) << c.value;
    EXPECT_EQ(text.substr(0, 11 - static_cast<std::size_t>(c.width)),
              std::string(11 - static_cast<std::size_t>(c.width), '#'))
        << "nothing written before " << c.value;
    EXPECT_EQ(text[11], '#') << "nothing written at the end of " << c.value;
  }
}

TEST(DecimalDigits, ANumberTakesAllItsDigitsAndNoMore) {
  struct Case {
    std::uint32_t value;
    std::string_view text;
  };
  const Case cases[] = {{0, "0"}, {7, "7"}, {10, "10"}, {450, "450"}, {4294967295u, "4294967295"}};
  for (const Case& c : cases) {
    std::string text(12, '#');
    char* const end = text.data() + 11;
    const char* const start = putNumber(end, c.value);
    // The returned start is the only sign of how many digits were written.
    EXPECT_EQ(std::string_view(start, static_cast<std::size_t>(end - start)), c.text) << c.value;
    EXPECT_EQ(text.substr(0, 11 - c.text.size()), std::string(11 - c.text.size(), '#'))
        << "nothing written before " << c.value;
    EXPECT_EQ(text[11], '#') << "nothing written at the end of " << c.value;
  }
}

}  // namespace
}  // namespace duemark
