#include "platform/terminal_mapping.h"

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
  return kByName[pcColor & 7];
}

CellStyle styleOf(std::uint8_t attribute, int colors) {
  const int foreground = attribute & 0x0F;
  CellStyle style;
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
  style.background = terminalColorOf((attribute >> 4) & 7);
  style.blink = (attribute & 0x80) != 0;
  style.foreground = terminalColorOf(foreground);
  if (foreground >= 8) {
    if (colors >= 16) style.foreground += 8;
    else style.bold = true;
  }
  return style;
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
      return KeyAction::Ignore;  // Ctrl-@ would read as an extended key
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
  if (code <= 0) return KeyAction::Ignore;  // no glyph of code page 437
  key.code = static_cast<std::uint8_t>(code);
  return KeyAction::Queue;
}

}  // namespace duemark
