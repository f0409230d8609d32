#pragma once
// Keyboard mode: bills added, marked paid and changed by typing their name
// code and amount; the changed day is found on the page by its label.

#include "editing/edit_session.h"

namespace duemark {

// The prompt and key loop; returns CursorEntry ("Q" or an abandon) or End.
NextScreen keyboardEditMode(EditSession& s);
// Each returns Keyboard when done, CursorEntry when abandoned.
NextScreen keyboardAddBill(EditSession& s);
NextScreen keyboardMarkPaid(EditSession& s);
NextScreen keyboardChangeAmount(EditSession& s);
// Sets labelRow/labelColumn to the cell of s.workDate, or labelColumn 0.
void findDateOnPage(EditSession& s);

}  // namespace duemark
