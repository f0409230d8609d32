#pragma once
// Code page 437 as the terminal shows it: a glyph for every one of the 256
// codes (the faces, arrows and the house for the control codes too), so no
// byte of a text ever reaches the terminal raw.

#include <cstdint>
#include <string>

namespace duemark {

// The Unicode code point of the glyph of `code`.
char32_t cp437ToUnicode(std::uint8_t code);
// The code whose glyph is `ch`, or -1 when code page 437 has none.
int unicodeToCp437(char32_t ch);
// Appends the glyph of `code` to `out` in UTF-8.
void appendGlyphUtf8(std::string& out, std::uint8_t code);
// A printable ASCII stand-in for terminals that cannot show the glyph.
char cp437ToAscii(std::uint8_t code);

// The line glyphs the grid, the logo and today's box are drawn with.
inline constexpr char kDoubleHorizontal = '\xCD';           // ═
inline constexpr char kDoubleVertical = '\xBA';             // ║
inline constexpr char kDoubleDownRight = '\xC9';            // ╔
inline constexpr char kDoubleDownLeft = '\xBB';             // ╗
inline constexpr char kDoubleUpRight = '\xC8';              // ╚
inline constexpr char kDoubleUpLeft = '\xBC';               // ╝
inline constexpr char kDoubleVerticalRight = '\xCC';        // ╠
inline constexpr char kDoubleVerticalLeft = '\xB9';         // ╣
inline constexpr char kDoubleDownHorizontal = '\xCB';       // ╦
inline constexpr char kDownSingleHorizontal = '\xD1';       // ╤
inline constexpr char kUpSingleHorizontal = '\xCF';         // ╧
inline constexpr char kDoubleVerticalSingleRight = '\xC7';  // ╟
inline constexpr char kDoubleCrossSingle = '\xD8';          // ╪
inline constexpr char kDoubleVerticalCross = '\xD7';        // ╫
inline constexpr char kSingleHorizontal = '\xC4';           // ─
inline constexpr char kSingleVertical = '\xB3';             // │
inline constexpr char kSingleCross = '\xC5';                // ┼

}  // namespace duemark
