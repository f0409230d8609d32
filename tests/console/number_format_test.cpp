/*
 * Checks the number and text helpers down to the exact character or float: numberText and
 * significantDigits, formatUsing with its pictures, parseNumber, roundToInteger, floorOf and
 * compareText. The larger groups pair a struct of input and expected result with one TEST_P body
 * and lists of cases, so a new case is one more entry in a list. Expected texts follow from the
 * float nearest to each literal, which can lie slightly above or below the decimal written here.
 */
#include "console/number_format.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace duemark {
namespace {

struct TextCase {
  float value;
  // The first character is the sign's place: '-' for a negative value, otherwise a space.
  const char* text;
};

class NumberTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(NumberTextTest, GivesTheText) {
  EXPECT_EQ(numberText(GetParam().value), GetParam().text) << "value " << GetParam().value;
}

// Plain notation is used while the digits fit in seven places, otherwise a power of ten. So
// .0000001 stays plain but .00000001 becomes 1E-08, and 12345678, with eight digits before the
// point, is rounded to seven and becomes 1.234568E+07.
INSTANTIATE_TEST_SUITE_P(
    Examples, NumberTextTest,
    ::testing::Values(TextCase{5, " 5"}, TextCase{-5, "-5"}, TextCase{1984, " 1984"},
                      TextCase{84, " 84"}, TextCase{12.5f, " 12.5"}, TextCase{19.99f, " 19.99"},
                      TextCase{0.5f, " .5"}, TextCase{-0.25f, "-.25"},
                      TextCase{2.0f / 3.0f, " .6666667"}, TextCase{1234567, " 1234567"},
                      TextCase{1234567.8f, " 1234568"}, TextCase{12345678, " 1.234568E+07"},
                      TextCase{10000000, " 1E+07"}, TextCase{0.0000001f, " .0000001"},
                      TextCase{0.00000001f, " 1E-08"}, TextCase{0.000000015f, " 1.5E-08"}));

// 99999.995f is stored as 99999.9921875, so its text ends in .99 and does not carry to 100000.
// 1.0e-40f lies below the normal float range, where few bits are left, so the stored value shows
// as 9.999946E-41.
INSTANTIATE_TEST_SUITE_P(Rounding, NumberTextTest,
                         ::testing::Values(
                             // An exact half of the seventh digit goes away from zero, not to even.
                             TextCase{1234568.5f, " 1234569"}, TextCase{-1234568.5f, "-1234569"},
                             TextCase{1234567.5f, " 1234568"},
                             // The carry makes a new leading digit.
                             TextCase{0.0099999998f, " .01"}, TextCase{99999997952.0f, " 1E+11"},
                             TextCase{0.0f, " 0"}, TextCase{-0.0f, " 0"}, TextCase{100, " 100"},
                             TextCase{-1985, "-1985"}, TextCase{0.125f, " .125"},
                             TextCase{1.0e20f, " 1E+20"}, TextCase{-3.4e38f, "-3.4E+38"},
                             TextCase{1.0e-40f, " 9.999946E-41"},
                             // Either side of the ways the digits are taken: scaled up as a
                             // double, divided as a whole number, or from the exact digits.
                             TextCase{0.0001f, " .0001"}, TextCase{0.00009999999f, " 9.999999E-05"},
                             TextCase{99999.995f, " 99999.99"}, TextCase{10000001, " 1E+07"},
                             TextCase{16777216, " 1.677722E+07"}, TextCase{1.8e19f, " 1.8E+19"},
                             TextCase{1.8446744e19f, " 1.844674E+19"}));

// The value is digits * 10^exponent with seven digits kept: 0.5 is 5000000 * 10^-7, and 12345678
// is rounded to 1234568 * 10^1. When rounding carries, the exponent moves too: 0.0099999998f gives
// 1000000 * 10^-8, not eight digits.
TEST(SignificantDigits, AreTheSevenDigitsOfTheText) {
  struct Case {
    float magnitude;
    std::uint32_t digits;
    int exponent;
  };
  const Case cases[] = {{9999.99f, 9999990, -3},      {0.5f, 5000000, -7},
                        {12345678, 1234568, 1},       {9999999, 9999999, 0},
                        {0.0099999998f, 1000000, -8}, {1e-45f, 1401298, -51},
                        {3.4028235e38f, 3402823, 32}};
  for (const Case& c : cases) {
    const SignificantDigits d = significantDigits(c.magnitude);
    EXPECT_EQ(d.digits, c.digits) << c.magnitude;
    EXPECT_EQ(d.exponent, c.exponent) << c.magnitude;
  }
}

TEST(NumberText, YearPiecesSitAtFixedPositions) {
  // Index 0 is the sign's place, so the digits of " 85" start at 1 and the last two of " 2005" at
  // 3.
  EXPECT_EQ(numberText(1985 - 1900).substr(1, 2), "85");
  EXPECT_EQ(numberText(2005).substr(3, 2), "05");
}

TEST(NumberText, NonFiniteValuesGiveText) {
  EXPECT_FALSE(numberText(std::numeric_limits<float>::quiet_NaN()).empty());
  EXPECT_EQ(numberText(std::numeric_limits<float>::infinity())[0], ' ');
  EXPECT_EQ(numberText(-std::numeric_limits<float>::infinity())[0], '-');
}

struct PictureCase {
  float value;
  std::string_view picture;
  const char* text;
};

class FormatUsingTest : public ::testing::TestWithParam<PictureCase> {};

TEST_P(FormatUsingTest, LaysOutThePicture) {
  const auto& c = GetParam();
  EXPECT_EQ(formatUsing(c.value, c.picture), c.text) << c.value << " with " << c.picture;
}

// The picture fills seven places with the dollar sign next to the first digit; a longer result
// gets '%' in front, as 1000 does with its eight characters. Cents are rounded from the stored
// value: 1.005f lies just below 1.005 and gives 1.00, while 0.125 is an exact half and gives 0.13.
// A negative amount keeps its sign even when it rounds to zero, but negative zero has none.
INSTANTIATE_TEST_SUITE_P(
    CellAmount, FormatUsingTest,
    ::testing::Values(PictureCase{0, kCellAmountPicture, "  $0.00"},
                      PictureCase{0.5f, kCellAmountPicture, "  $0.50"},
                      PictureCase{5, kCellAmountPicture, "  $5.00"},
                      PictureCase{12.5f, kCellAmountPicture, " $12.50"},
                      PictureCase{12.345f, kCellAmountPicture, " $12.35"},
                      PictureCase{1.005f, kCellAmountPicture, "  $1.00"},
                      PictureCase{0.125f, kCellAmountPicture, "  $0.13"},
                      PictureCase{999.99f, kCellAmountPicture, "$999.99"},
                      PictureCase{1000, kCellAmountPicture, "%$1000.00"},
                      PictureCase{1234.5f, kCellAmountPicture, "%$1234.50"},
                      PictureCase{-12.5f, kCellAmountPicture, "-$12.50"},
                      PictureCase{-0.0f, kCellAmountPicture, "  $0.00"},
                      PictureCase{-0.001f, kCellAmountPicture, " -$0.00"},
                      PictureCase{-100, kCellAmountPicture, "%-$100.00"},
                      PictureCase{9999999, kCellAmountPicture, "%$9999999.00"},
                      // Too wide for the "%" form: a power of ten.
                      PictureCase{12345678, kCellAmountPicture, "%$123.46E+05"},
                      PictureCase{-12345678, kCellAmountPicture, "%-$123.46E+05"}));

INSTANTIATE_TEST_SUITE_P(Total, FormatUsingTest,
                         ::testing::Values(PictureCase{0, kTotalPicture, "    $0.00"},
                                           PictureCase{1234.5f, kTotalPicture, " $1234.50"},
                                           PictureCase{99999.99f, kTotalPicture, "$99999.99"},
                                           PictureCase{100000, kTotalPicture, "%$100000.00"},
                                           PictureCase{-100000, kTotalPicture, "%-$100000.00"},
                                           PictureCase{123456.789f, kTotalPicture, "%$123456.79"},
                                           PictureCase{999999936, kTotalPicture, "%$999999936.00"},
                                           PictureCase{1.0e9f, kTotalPicture, "%$10000.00E+05"},
                                           PictureCase{3.4e38f, kTotalPicture, "%$34000.00E+34"}));

TEST(FormatUsing, CellAmountsBelowTheLimitFillSevenPlaces) {
  // 999.994f still rounds down to 999.99; a carry to 1000.00 would need an eighth place.
  for (float amount : {0.0f, 0.004f, 0.995f, 9.999f, 99.5f, 999.99f, 999.994f})
    EXPECT_EQ(formatUsing(amount, kCellAmountPicture).size(), 7u) << amount;
}

TEST(FormatUsing, NonFiniteValuesGiveText) {
  EXPECT_EQ(formatUsing(std::numeric_limits<float>::infinity(), kTotalPicture)[0], '%');
  EXPECT_EQ(formatUsing(std::numeric_limits<float>::quiet_NaN(), kTotalPicture)[0], '%');
}

TEST(FormatUsing, NamePictureTakesThreeCharacters) {
  EXPECT_EQ(formatUsing("ABCD", kNamePicture), "ABC");
  EXPECT_EQ(formatUsing("AB", kNamePicture), "AB ");
  EXPECT_EQ(formatUsing("R", kNamePicture), "R  ");
  // A default string_view has a null data pointer, so the padding must come from its length alone.
  EXPECT_EQ(formatUsing(std::string_view{}, kNamePicture), "   ");
}

struct ParseCase {
  const char* text;
  float value;
};

class ParseNumberTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseNumberTest, ReadsTheNumber) {
  float value = parseNumber(GetParam().text);
  EXPECT_EQ(value, GetParam().value) << "[" << GetParam().text << "]";
  // Negative zero compares equal to 0, so the check above cannot notice it; only the sign bit
  // tells them apart.
  EXPECT_FALSE(std::signbit(value) && value == 0) << "negative zero from " << GetParam().text;
}

// Blanks are skipped even between digits, and reading stops at the first character that cannot
// continue the number: "1.2.3" gives 1.2 and "+-5" gives 0. D works like E, and an E without
// digits adds nothing. Floats near 16777217 are 2 apart, so that exact tie goes to the even
// 16777216, while the slightest excess must give 16777218.
INSTANTIATE_TEST_SUITE_P(
    Rules, ParseNumberTest,
    ::testing::Values(
        ParseCase{"", 0}, ParseCase{".", 0}, ParseCase{"12.", 12}, ParseCase{".5", 0.5f},
        ParseCase{"1.2.3", 1.2f}, ParseCase{"0012", 12}, ParseCase{"1 2", 12},
        ParseCase{" \t1\n2 ", 12}, ParseCase{"-5", -5}, ParseCase{"+5", 5}, ParseCase{"- 5", -5},
        ParseCase{"-0", 0}, ParseCase{"-", 0}, ParseCase{"+-5", 0}, ParseCase{"abc", 0},
        ParseCase{"12AB", 12}, ParseCase{"450,", 450}, ParseCase{"1E3", 1000},
        ParseCase{"1e3", 1000}, ParseCase{"1D3", 1000}, ParseCase{"2.5d-1", 0.25f},
        ParseCase{"1E+2", 100}, ParseCase{"1E", 1}, ParseCase{"12%", 12}, ParseCase{"12#", 12},
        ParseCase{"12!", 12}, ParseCase{"19.99", 19.99f}, ParseCase{"1E-99", 0},
        // One rounding of the exact digits: through double this would land
        // on a tie and round to even (16777216).
        ParseCase{"16777217.000000000001", 16777218.0f}, ParseCase{"16777217", 16777216.0f},
        // Beyond the float range saturates at the largest float.
        ParseCase{"1E39", FLT_MAX}, ParseCase{"-1E39", -FLT_MAX},
        ParseCase{"1234567890123456789012345678901234567890123", FLT_MAX},
        ParseCase{"1E99999999999999999999", FLT_MAX}));

TEST(ParseNumber, ReadsBackNumberText) {
  // The yardstick is std::stof on the same text, not the value itself, because seven digits do not
  // always identify a float.
  for (float value : {0.5f, 19.99f, 2.0f / 3.0f, 1234567.0f, 450.0f, -12.5f})
    EXPECT_EQ(parseNumber(numberText(value)), std::stof(numberText(value))) << value;
}

struct RoundCase {
  float value;
  int result;
};

class RoundToIntegerTest : public ::testing::TestWithParam<RoundCase> {};

TEST_P(RoundToIntegerTest, HalvesGoAwayFromZero) {
  EXPECT_EQ(roundToInteger(GetParam().value), GetParam().result) << GetParam().value;
}

// Adding 0.5 to 0.49999997f in float arithmetic gives exactly 1, so that shortcut would wrongly
// return 1 here. Results are held within -32768 to 32767.
INSTANTIATE_TEST_SUITE_P(
    Cases, RoundToIntegerTest,
    ::testing::Values(RoundCase{3.5f, 4}, RoundCase{14.5f, 15}, RoundCase{25.5f, 26},
                      RoundCase{2.5f, 3}, RoundCase{-2.5f, -3}, RoundCase{0.49f, 0},
                      RoundCase{0.5f, 1}, RoundCase{-0.5f, -1}, RoundCase{0.49999997f, 0},
                      RoundCase{2.4999998f, 2}, RoundCase{7.0f, 7}, RoundCase{-0.0f, 0},
                      RoundCase{32767.4f, 32767}, RoundCase{1.0e6f, 32767},
                      RoundCase{-1.0e6f, -32768}, RoundCase{-32768.0f, -32768}));

TEST(RoundToInteger, NonFiniteValuesAreClampedOrZero) {
  EXPECT_EQ(roundToInteger(std::numeric_limits<float>::infinity()), 32767);
  EXPECT_EQ(roundToInteger(-std::numeric_limits<float>::infinity()), -32768);
  // NaN fails every comparison with the limits, and converting it to int is undefined, so it needs
  // a case of its own.
  EXPECT_EQ(roundToInteger(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST(FloorOf, LargestWholeNumberNotAbove) {
  EXPECT_EQ(floorOf(2.75f), 2.0f);
  EXPECT_EQ(floorOf(-0.5f), -1.0f);
  EXPECT_EQ(floorOf(3.0f), 3.0f);
  EXPECT_EQ(floorOf(0.999f), 0.0f);
  // std::floor keeps the sign of negative zero, and only signbit shows whether it was removed.
  EXPECT_FALSE(std::signbit(floorOf(-0.0f)));
}

TEST(CompareText, OrdersByUnsignedCodes) {
  EXPECT_LT(compareText("A", "B"), 0);
  EXPECT_GT(compareText("B", "A"), 0);
  EXPECT_EQ(compareText("RNT", "RNT"), 0);
  EXPECT_LT(compareText("", "A"), 0);
  EXPECT_LT(compareText("AB", "ABC"), 0);
  EXPECT_GT(compareText("a", "Z"), 0);
  // Where char is signed, "\x80" is negative and would sort before "z" if compared as plain char.
  EXPECT_GT(compareText("\x80", "z"), 0);
  EXPECT_LT(compareText(" ", "\xFF"), 0);
  EXPECT_EQ(compareText("", ""), 0);
}

}  // namespace
}  // namespace duemark
