#include "console/cp437.h"

#include <algorithm>
#include <array>
#include <utility>

namespace duemark {

namespace {

// Codes 0-31 and 127 carry the PC's glyphs, not control meanings, so no
// byte of a text ever reaches the terminal as a control. Code 0 shows blank.
constexpr std::array<char32_t, 256> kGlyphs = {
    // 0-31
    U' ',
    U'☺',
    U'☻',
    U'♥',
    U'♦',
    U'♣',
    U'♠',
    U'•',
    U'◘',
    U'○',
    U'◙',
    U'♂',
    U'♀',
    U'♪',
    U'♫',
    U'☼',
    U'►',
    U'◄',
    U'↕',
    U'‼',
    U'¶',
    U'§',
    U'▬',
    U'↨',
    U'↑',
    U'↓',
    U'→',
    U'←',
    U'∟',
    U'↔',
    U'▲',
    U'▼',
    // 32-127
    U' ',
    U'!',
    U'"',
    U'#',
    U'$',
    U'%',
    U'&',
    U'\'',
    U'(',
    U')',
    U'*',
    U'+',
    U',',
    U'-',
    U'.',
    U'/',
    U'0',
    U'1',
    U'2',
    U'3',
    U'4',
    U'5',
    U'6',
    U'7',
    U'8',
    U'9',
    U':',
    U';',
    U'<',
    U'=',
    U'>',
    U'?',
    U'@',
    U'A',
    U'B',
    U'C',
    U'D',
    U'E',
    U'F',
    U'G',
    U'H',
    U'I',
    U'J',
    U'K',
    U'L',
    U'M',
    U'N',
    U'O',
    U'P',
    U'Q',
    U'R',
    U'S',
    U'T',
    U'U',
    U'V',
    U'W',
    U'X',
    U'Y',
    U'Z',
    U'[',
    U'\\',
    U']',
    U'^',
    U'_',
    U'`',
    U'a',
    U'b',
    U'c',
    U'd',
    U'e',
    U'f',
    U'g',
    U'h',
    U'i',
    U'j',
    U'k',
    U'l',
    U'm',
    U'n',
    U'o',
    U'p',
    U'q',
    U'r',
    U's',
    U't',
    U'u',
    U'v',
    U'w',
    U'x',
    U'y',
    U'z',
    U'{',
    U'|',
    U'}',
    U'~',
    U'⌂',
    // 128-255
    U'Ç',
    U'ü',
    U'é',
    U'â',
    U'ä',
    U'à',
    U'å',
    U'ç',
    U'ê',
    U'ë',
    U'è',
    U'ï',
    U'î',
    U'ì',
    U'Ä',
    U'Å',
    U'É',
    U'æ',
    U'Æ',
    U'ô',
    U'ö',
    U'ò',
    U'û',
    U'ù',
    U'ÿ',
    U'Ö',
    U'Ü',
    U'¢',
    U'£',
    U'¥',
    U'₧',
    U'ƒ',
    U'á',
    U'í',
    U'ó',
    U'ú',
    U'ñ',
    U'Ñ',
    U'ª',
    U'º',
    U'¿',
    U'⌐',
    U'¬',
    U'½',
    U'¼',
    U'¡',
    U'«',
    U'»',
    U'░',
    U'▒',
    U'▓',
    U'│',
    U'┤',
    U'╡',
    U'╢',
    U'╖',
    U'╕',
    U'╣',
    U'║',
    U'╗',
    U'╝',
    U'╜',
    U'╛',
    U'┐',
    U'└',
    U'┴',
    U'┬',
    U'├',
    U'─',
    U'┼',
    U'╞',
    U'╟',
    U'╚',
    U'╔',
    U'╩',
    U'╦',
    U'╠',
    U'═',
    U'╬',
    U'╧',
    U'╨',
    U'╤',
    U'╥',
    U'╙',
    U'╘',
    U'╒',
    U'╓',
    U'╫',
    U'╪',
    U'┘',
    U'┌',
    U'█',
    U'▄',
    U'▌',
    U'▐',
    U'▀',
    U'α',
    U'ß',
    U'Γ',
    U'π',
    U'Σ',
    U'σ',
    U'µ',
    U'τ',
    U'Φ',
    U'Θ',
    U'Ω',
    U'δ',
    U'∞',
    U'φ',
    U'ε',
    U'∩',
    U'≡',
    U'±',
    U'≥',
    U'≤',
    U'⌠',
    U'⌡',
    U'÷',
    U'≈',
    U'°',
    U'∙',
    U'·',
    U'√',
    U'ⁿ',
    U'²',
    U'■',
    U'\u00A0',
};

// Stand-ins for a terminal without the glyphs: lines become + - | =, accented
// letters their base letter, the rest a look-alike. Never a control byte.
constexpr char kAscii[] =
    " oo****.#o#mfdd*"   // 0-15
    "><|!PS_|^v><L-^v"   // 16-31
    " !\"#$%&'()*+,-./"  // 32-47
    "0123456789:;<=>?"   // 48-63
    "@ABCDEFGHIJKLMNO"   // 64-79
    "PQRSTUVWXYZ[\\]^_"  // 80-95
    "`abcdefghijklmno"   // 96-111
    "pqrstuvwxyz{|}~^"   // 112-127
    "CueaaaaceeeiiiAA"   // 128-143
    "EaAooouuyOUcLYPf"   // 144-159
    "aiounNao?--%%!<>"   // 160-175
    "###|++++++|+++++"   // 176-191
    "++++-++++++++=++"   // 192-207
    "+++++++++++#####"   // 208-223
    "aBGpSsutFOOd8fen"   // 224-239
    "=+><()/~o..vn2# ";  // 240-255
static_assert(sizeof kAscii == 257);

// Other code points that are the same glyph as one of the table's.
constexpr std::pair<char32_t, int> kAlternates[] = {
    {U'\u03B2', 225},  // beta
    {U'\u2126', 234},  // ohm sign
    {U'\u03BC', 230},  // mu
    {U'\u2208', 238},  // element of
    {U'\u03D5', 237},  // phi symbol
    {U'\u2205', 237},  // empty set
    {U'\u22C5', 250},  // dot operator
    {U'\u2211', 228},  // n-ary sum
    {U'\u25AA', 254},  // small square
};

using ReverseTable = std::array<std::pair<char32_t, int>, 256 + std::size(kAlternates)>;

ReverseTable buildReverse() {
  ReverseTable table{};
  std::size_t n = 0;
  // Code 0 shows as a space but a space is code 32; controls have no code.
  for (int code = 1; code < 256; ++code)
    table[n++] = {kGlyphs[static_cast<std::size_t>(code)], code};
  for (const auto& alternate : kAlternates) table[n++] = alternate;
  table[n++] = {U'\u2400', 0};  // the symbol for NUL
  std::sort(table.begin(), table.end());
  return table;
}

}  // namespace

char32_t cp437ToUnicode(std::uint8_t code) { return kGlyphs[code]; }

void appendGlyphUtf8(std::string& out, std::uint8_t code) {
  // Every glyph lies in the Basic Multilingual Plane: three bytes at most.
  const char32_t ch = kGlyphs[code];
  if (ch < 0x80) {
    out += static_cast<char>(ch);
  } else if (ch < 0x800) {
    out += static_cast<char>(0xC0 | (ch >> 6));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (ch >> 12));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  }
}

int unicodeToCp437(char32_t ch) {
  static const ReverseTable reverse = buildReverse();
  auto it = std::lower_bound(reverse.begin(), reverse.end(), std::pair<char32_t, int>{ch, -1});
  return (it != reverse.end() && it->first == ch) ? it->second : -1;
}

char cp437ToAscii(std::uint8_t code) { return kAscii[code]; }

}  // namespace duemark
