/*
 * Words the hint on where bills were or were not saved, quoting paths so that its export command
 * survives a shell.
 */
#include "app/first_run_hint.h"

#include <string_view>

#include "ports/data_store.h"

namespace duemark {

std::string shellWord(const std::string& text) {
  // Empty text is not plain: it comes out as '' and so stays a word.
  bool plain = !text.empty();
  for (const char ch : text) {
    const bool safe = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') ||
                      (ch >= '0' && ch <= '9') ||
                      std::string_view("/._-+,:@%").find(ch) != std::string_view::npos;
    plain = plain && safe;
  }
  if (plain) return text;
  std::string word = "'";
  // A quote closes the string, adds an escaped quote and reopens it: it's becomes 'it'\''s'.
  for (const char ch : text) word += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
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
