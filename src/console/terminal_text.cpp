/*
 * Turns outside bytes into printable ASCII in one pass, which quotedText wraps in quotes.
 */
#include "console/terminal_text.h"

#include "console/hex_digits.h"

namespace duemark {

std::string terminalText(std::string_view text, std::size_t limit) {
  std::string shown;
  // The limit counts bytes taken, not characters shown: one byte can become four, as \x1b.
  const bool cut = text.size() > limit;
  for (const char ch : text.substr(0, limit)) {
    const auto code = static_cast<unsigned char>(ch);
    // Doubled, so a typed \x1b differs from an escaped byte.
    if (code == '\\') {
      shown += "\\\\";
    } else if (code >= 0x20 && code < 0x7F) {
      shown += ch;
    } else {
      shown += "\\x";
      appendHexByte(shown, code);
    }
  }
  if (cut) shown += "...";
  return shown;
}

std::string quotedText(std::string_view text, std::size_t limit) {
  return "'" + terminalText(text, limit) + "'";
}

}  // namespace duemark
