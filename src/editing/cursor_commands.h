#pragma once
// "A", "D" and "C" in cursor mode: add a bill on the cell's date, mark the
// bill under the cursor paid, change its amount.

#include "editing/edit_session.h"

namespace duemark {

// Each returns CursorLoop (refused or finished) or CursorEntry (abandoned).
NextScreen cursorAddBill(EditSession& s);
NextScreen cursorMarkPaid(EditSession& s);
NextScreen cursorChangeAmount(EditSession& s);
// A beep for a key the spot under the cursor does not take.
NextScreen refuseCursorCommand(EditSession& s);
// Totals, the prompt line and the hint under the cursor again.
NextScreen finishCursorCommand(EditSession& s);

}  // namespace duemark
