#include "console/cp437.h"

#include <gtest/gtest.h>

#include <set>

namespace duemark {
namespace {

// The insert fails when two codes share a glyph, since the way back could then not tell them
// apart. Code 0 is left out because it shows the same space as code 32.
TEST(Cp437, EveryGlyphLeadsBackToItsCode) {
  std::set<char32_t> seen;
  for (int code = 1; code < 256; ++code) {
    const char32_t glyph = cp437ToUnicode(static_cast<std::uint8_t>(code));
    EXPECT_TRUE(seen.insert(glyph).second) << "glyph of " << code << " shared";
    EXPECT_EQ(unicodeToCp437(glyph), code);
  }
  // Code 0 shows blank; a space reads back as the space.
  EXPECT_EQ(cp437ToUnicode(0), U' ');
  EXPECT_EQ(unicodeToCp437(U' '), 32);
}

// Rules out 0 to 0x1F, 0x7F and 0x80 to 0x9F. Code 255 maps to 0xA0, the first value past the last
// of these ranges, and so passes.
TEST(Cp437, NoCodeShowsAsAControlCharacter) {
  for (int code = 0; code < 256; ++code) {
    const char32_t glyph = cp437ToUnicode(static_cast<std::uint8_t>(code));
    EXPECT_TRUE(glyph >= 0x20 && glyph != 0x7F && !(glyph >= 0x80 && glyph < 0xA0)) << code;
  }
}

struct GlyphCase {
  int code;
  char32_t glyph;
};

class Cp437GlyphTest : public ::testing::TestWithParam<GlyphCase> {};

TEST_P(Cp437GlyphTest, HasTheGlyph) {
  EXPECT_EQ(cp437ToUnicode(static_cast<std::uint8_t>(GetParam().code)), GetParam().glyph)
      << "code " << GetParam().code;
}

// The glyphs the program's screens are drawn with, and a few of each kind.
INSTANTIATE_TEST_SUITE_P(
    ProgramGlyphs, Cp437GlyphTest,
    ::testing::Values(GlyphCase{4, 0x2666}, GlyphCase{179, 0x2502}, GlyphCase{185, 0x2563},
                      GlyphCase{186, 0x2551}, GlyphCase{187, 0x2557}, GlyphCase{188, 0x255D},
                      GlyphCase{196, 0x2500}, GlyphCase{197, 0x253C}, GlyphCase{199, 0x255F},
                      GlyphCase{200, 0x255A}, GlyphCase{201, 0x2554}, GlyphCase{202, 0x2569},
                      GlyphCase{203, 0x2566}, GlyphCase{204, 0x2560}, GlyphCase{205, 0x2550},
                      GlyphCase{207, 0x2567}, GlyphCase{209, 0x2564}, GlyphCase{215, 0x256B},
                      GlyphCase{216, 0x256A}));

// Codes below 32 have pictures here: 10 is a glyph and not a line feed, and 127 is 0x2302 and not
// a delete.
INSTANTIATE_TEST_SUITE_P(
    OtherGlyphs, Cp437GlyphTest,
    ::testing::Values(GlyphCase{1, 0x263A}, GlyphCase{7, 0x2022}, GlyphCase{10, 0x25D9},
                      GlyphCase{13, 0x266A}, GlyphCase{26, 0x2192}, GlyphCase{27, 0x2190},
                      GlyphCase{28, 0x221F}, GlyphCase{31, 0x25BC}, GlyphCase{32, U' '},
                      GlyphCase{65, U'A'}, GlyphCase{126, U'~'}, GlyphCase{127, 0x2302},
                      GlyphCase{128, 0x00C7}, GlyphCase{158, 0x20A7}, GlyphCase{176, 0x2591},
                      GlyphCase{219, 0x2588}, GlyphCase{224, 0x03B1}, GlyphCase{225, 0x00DF},
                      GlyphCase{236, 0x221E}, GlyphCase{254, 0x25A0}, GlyphCase{255, 0x00A0}));

TEST(Cp437, AsciiMapsToItselfAndOthersHaveNoCode) {
  for (char32_t ch = 32; ch < 127; ++ch) EXPECT_EQ(unicodeToCp437(ch), static_cast<int>(ch));
  EXPECT_EQ(unicodeToCp437(U'\n'), -1);
  // Code 127 shows another glyph, so the delete character itself has no code.
  EXPECT_EQ(unicodeToCp437(0x7F), -1);
  EXPECT_EQ(unicodeToCp437(0x20AC), -1);  // euro sign
  EXPECT_EQ(unicodeToCp437(0x1F600), -1);
  // This goes one way only: code 225 leads to 0x00DF, never back to beta.
  EXPECT_EQ(unicodeToCp437(0x03B2), 225);  // beta looks like the sharp s
}

TEST(Cp437, AsciiStandInsArePrintable) {
  for (int code = 0; code < 256; ++code) {
    const char ch = cp437ToAscii(static_cast<std::uint8_t>(code));
    EXPECT_TRUE(ch >= 32 && ch <= 126) << code;
  }
  // Codes that are printable ASCII already must come through unchanged.
  for (int code = 32; code < 127; ++code)
    EXPECT_EQ(cp437ToAscii(static_cast<std::uint8_t>(code)), static_cast<char>(code));
}

TEST(Cp437, AsciiStandInsForLinesAndLetters) {
  EXPECT_EQ(cp437ToAscii(179), '|');
  EXPECT_EQ(cp437ToAscii(186), '|');
  EXPECT_EQ(cp437ToAscii(196), '-');
  EXPECT_EQ(cp437ToAscii(205), '=');
  // Corners and junctions share one sign, whether their lines are single, double or mixed.
  for (int corner : {197, 199, 200, 201, 202, 203, 204, 207, 209, 215, 216, 185, 187, 188})
    EXPECT_EQ(cp437ToAscii(static_cast<std::uint8_t>(corner)), '+') << corner;
  // Accented letters lose the accent but keep their case.
  EXPECT_EQ(cp437ToAscii(130), 'e');
  EXPECT_EQ(cp437ToAscii(142), 'A');
  EXPECT_EQ(cp437ToAscii(165), 'N');
}

}  // namespace
}  // namespace duemark
