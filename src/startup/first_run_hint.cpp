/*
 * Builds the hint for a first run, with its paths quoted so that they can be pasted into a shell.
 * firstRunHint quotes the directory and the data file's full path separately, since a word that
 * needs quotes needs them around all of it.
 */
#include "startup/first_run_hint.h"

#include <algorithm>
#include <string_view>

#include "console/decimal_digits.h"
#include "console/hex_digits.h"
#include "ports/data_store.h"

namespace duemark {

std::string shellWord(const std::string& text) {
  // An empty name cannot stand bare in a shell line, so it ends up as ''.
  bool plain = !text.empty();
  for (const char ch : text) {
    const bool safe = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || isDigit(ch) ||
                      std::string_view("/._-+,:@%").find(ch) != std::string_view::npos;
    plain = plain && safe;
  }
  if (plain) return text;
  // Where char is signed, UTF-8 bytes above 0x7F are negative; ch >= 0 keeps them from counting as
  // control bytes.
  const bool control = std::any_of(text.begin(), text.end(),
                                   [](char ch) { return (ch >= 0 && ch < 0x20) || ch == 0x7F; });
  if (!control) {
    std::string word = "'";
    // A quote inside closes the word, adds an escaped quote and opens it again: it's becomes
    // 'it'\''s'.
    for (const char ch : text) word += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
    return word + "'";
  }
  // A control byte would reach the terminal raw: bash's $'...' with the
  // byte as \xNN, which the shell takes back as the same name.
  std::string word = "$'";
  for (const char ch : text) {
    const auto code = static_cast<unsigned char>(ch);
    // Quote and backslash are special inside $'...' too. A tab between a and b gives $'a\x09b'.
    if (code < 0x20 || code == 0x7F || ch == '\'' || ch == '\\') {
      word += "\\x";
      appendHexByte(word, code);
    } else {
      word += ch;
    }
  }
  return word + "'";
}

std::string firstRunHint(const std::string& directory, bool saved) {
  const std::string word = shellWord(directory);
  const std::string file = shellWord(directory + "/" + kDataFileName);
  if (saved)
    return "the bills were saved in " + file + "; export DUEMARK_DIR=" + word +
           " (in ~/.profile) finds them from any directory";
  return "no bills were saved in " + word +
         "; export DUEMARK_DIR=DIR keeps them in DIR from anywhere";
}

}  // namespace duemark
