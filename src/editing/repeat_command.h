#pragma once
// "R": a bill repeated. In cursor mode the unpaid bill under the cursor, in
// keyboard mode the bill found by name code and amount as "D" finds it; then
// how often, how many more times, and a confirmation before the new bills
// are added as "A" adds them.

#include "editing/edit_session.h"

namespace duemark {

// CursorLoop (refused or finished) or CursorEntry (abandoned).
NextScreen cursorRepeatBill(EditSession& s);
// Keyboard when done, CursorEntry when abandoned.
NextScreen keyboardRepeatBill(EditSession& s);

}  // namespace duemark
