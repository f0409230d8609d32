#pragma once
// Code page 437 as the terminal shows it: a glyph for every one of the 256
// codes (the faces, arrows and the house for the control codes too), so no
// byte of a text ever reaches the terminal raw.

#include <cstdint>

namespace duemark {

// The Unicode code point of the glyph of `code`.
char32_t cp437ToUnicode(std::uint8_t code);
// The code whose glyph is `ch`, or -1 when code page 437 has none.
int unicodeToCp437(char32_t ch);
// A printable ASCII stand-in for terminals that cannot show the glyph.
char cp437ToAscii(std::uint8_t code);

// The line glyphs the grid, the logo and today's box are drawn with.
inline constexpr char kDoubleHorizontal = '\xCD', kDoubleVertical = '\xBA',
                      kDoubleDownRight = '\xC9', kDoubleDownLeft = '\xBB',
                      kDoubleUpRight = '\xC8', kDoubleUpLeft = '\xBC',
                      kDoubleVerticalRight = '\xCC', kDoubleVerticalLeft = '\xB9',
                      kDoubleDownHorizontal = '\xCB', kDownSingleHorizontal = '\xD1',
                      kUpSingleHorizontal = '\xCF', kDoubleVerticalSingleRight = '\xC7',
                      kDoubleCrossSingle = '\xD8', kDoubleVerticalCross = '\xD7',
                      kSingleHorizontal = '\xC4', kSingleVertical = '\xB3',
                      kSingleCross = '\xC5';

}  // namespace duemark
