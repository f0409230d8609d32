#pragma once
// Small helpers the editing modes share: the colours they write in (always
// on the calendar's blue background), key tests, and what an abandoned
// command leads to.

#include <string>
#include <string_view>

#include "calendar/page_layout.h"
#include "editing/edit_session.h"

namespace duemark::edit {

inline void color(EditSession& s, int foreground) {
  s.console.setColor(foreground, kPageBackground);
}

inline void writeAt(EditSession& s, int row, int column, int foreground, std::string_view text) {
  s.console.moveTo(row, column);
  color(s, foreground);
  s.console.write(text);
}

// An ordinary key of this letter in either case.
inline bool isLetterKey(const std::string& key, char upper) {
  return key.size() == 1 && (key[0] == upper || key[0] == upper + ('a' - 'A'));
}
inline bool isExtendedKey(const std::string& key) { return key.size() == 2 && key[0] == '\0'; }
inline bool isKey(const std::string& key, char code) { return key.size() == 1 && key[0] == code; }

// Waits for the next key; "" only once the run is stopping.
inline std::string nextKey(EditSession& s) {
  while (!s.console.stopped()) {
    std::string key = s.console.pollKey();
    if (!key.empty()) return key;
  }
  return {};
}

// An abandoned command goes back to the first-key prompt, unless the run is
// ending, in which case nothing more is done.
inline NextScreen afterAbandon(const EditSession& s) {
  return s.console.stopped() ? NextScreen::End : NextScreen::CursorEntry;
}

}  // namespace duemark::edit
