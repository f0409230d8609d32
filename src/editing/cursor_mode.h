#pragma once
// Cursor mode: a blinking marker over the day cells, moved by the cursor
// keys (what lies under it is read back in cursor_read_back.h).

#include "editing/edit_session.h"

namespace duemark {

inline constexpr int kBlinkHalfPeriodMs = 150;

// The first-key prompt; returns Keyboard, Title, CursorLoop (cursor placed on
// the top-left label and read) or End when the console stops.
NextScreen enterCursorMode(EditSession& s);
// Passes of the loop until a command, "Q" or a stop; returns what comes next.
NextScreen cursorKeyLoop(EditSession& s);
void moveCursor(EditSession& s, char scanCharacter);

}  // namespace duemark
