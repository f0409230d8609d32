/*
 * Translates between PC codes and what a terminal uses: attribute bytes into colours and flags,
 * code page 437 glyphs into wide characters or line drawing letters, typed characters into key
 * codes. No state is kept between calls, but glyphFor asks wcwidth, so its answer follows the
 * LC_CTYPE locale in force.
 */
#include "terminal/terminal_mapping.h"

#include <cwchar>

#include "console/cp437.h"

namespace duemark {

int terminalColorOf(int pcColor) {
  // PC order is blue-green-red bits; the terminal's is red-green-blue.
  static constexpr int kByName[8] = {
      0,  // black
      4,  // blue
      2,  // green
      6,  // cyan
      1,  // red
      5,  // magenta
      3,  // brown: the terminal's dark yellow
      7,  // white
  };
  // The mask drops the intensity bit, so callers that want brightness must add it themselves, as
  // styleOf does.
  return kByName[pcColor & 7];
}

bool colorsRefused(const char* noColor) { return noColor != nullptr && *noColor != '\0'; }

CellStyle styleOf(std::uint8_t attribute, int colors) {
  const int foreground = attribute & 0x0F;
  CellStyle style;
  // With too few colours the background is dropped and the hue survives only as emphasis: 0x0C
  // gives bold and reverse, 0x06 bold alone.
  if (colors < 8) {
    style.background = 0;
    style.blink = (attribute & 0x80) != 0;
    style.bold = foreground >= 8;
    switch (foreground & 7) {
      case 4:  // red
      case 5:  // magenta
        style.reverse = true;
        break;
      case 6:  // brown
        style.bold = true;
        break;
      default:
        break;
    }
    return style;
  }
  // Bit 7 is blink, so the background has three bits. For 0x1E it is 4; the foreground is 3 plus 8
  // with 16 colours, or 3 in bold with fewer.
  style.background = terminalColorOf((attribute >> 4) & 7);
  style.blink = (attribute & 0x80) != 0;
  style.foreground = terminalColorOf(foreground);
  if (foreground >= 8) {
    if (colors >= 16)
      style.foreground += 8;
    else
      style.bold = true;
  }
  return style;
}

wchar_t glyphFor(std::uint8_t code, bool utf8) {
  const auto glyph = static_cast<wchar_t>(cp437ToUnicode(code));
  // A glyph of any other width would shift the cells after it; wcwidth gives -1 for one the locale
  // cannot print.
  return (utf8 && wcwidth(glyph) == 1) ? glyph : static_cast<wchar_t>(cp437ToAscii(code));
}

// The letters are those of the VT100 alternate character set. It has single lines only, so double
// and mixed pieces share them: 201, 213 and 214 all become 'l'. 0 means no letter.
char lineDrawingLetter(std::uint8_t code) {
  switch (code) {
    case 4:
      return '`';  // diamond: the cursor marker
    case 24:
      return '-';
    case 25:
      return '.';
    case 26:
      return '+';
    case 27:
      return ',';
    case 176:
    case 177:
    case 178:
      return 'a';
    case 219:
      return '0';
    case 179:
    case 186:
      return 'x';
    case 196:
    case 205:
      return 'q';
    case 180:
    case 181:
    case 182:
    case 185:
      return 'u';
    case 195:
    case 198:
    case 199:
    case 204:
      return 't';
    case 193:
    case 202:
    case 207:
    case 208:
      return 'v';
    case 194:
    case 203:
    case 209:
    case 210:
      return 'w';
    case 197:
    case 206:
    case 215:
    case 216:
      return 'n';
    case 191:
    case 183:
    case 184:
    case 187:
      return 'k';
    case 218:
    case 201:
    case 213:
    case 214:
      return 'l';
    case 192:
    case 200:
    case 211:
    case 212:
      return 'm';
    case 217:
    case 188:
    case 189:
    case 190:
      return 'j';
    case 156:
      return '}';
    case 227:
      return '{';
    case 241:
      return 'g';
    case 242:
      return 'z';
    case 243:
      return 'y';
    case 248:
      return 'f';
    case 249:
    case 250:
      return '~';
    default:
      return 0;
  }
}

KeyAction decodeCharacter(char32_t ch, Keystroke& key) {
  key = Keystroke{};
  switch (ch) {
    case kBreakCharacter:
      return KeyAction::Break;
    case '\r':
    case '\n':
      key.code = 13;
      return KeyAction::Queue;
    case 127:
    case 8:
      key.code = 8;
      return KeyAction::Queue;
    case 0:
      return KeyAction::Refuse;  // Ctrl-@
    default:
      break;
  }
  if (ch < 32) {
    // Tab, Escape, Ctrl-C and the other Ctrl-letters arrive as their codes,
    // as a PC keyboard gives them.
    key.code = static_cast<std::uint8_t>(ch);
    return KeyAction::Queue;
  }
  if (ch < 127) {
    key.code = static_cast<std::uint8_t>(ch);
    return KeyAction::Queue;
  }
  const int code = unicodeToCp437(ch);
  // Zero is refused as well, because code 0 marks an extended key.
  if (code <= 0) return KeyAction::Refuse;  // no glyph of code page 437
  key.code = static_cast<std::uint8_t>(code);
  return KeyAction::Queue;
}

}  // namespace duemark
