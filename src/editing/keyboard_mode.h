#pragma once
// Keyboard mode: bills added, marked paid and changed by typing their name
// code and amount; the changed day is found on the page by its label.

#include <string_view>

#include "editing/edit_session.h"

namespace duemark {

// The prompt and key loop; returns CursorEntry ("Q" or an abandon) or End.
NextScreen keyboardEditMode(EditSession& s);
// Each returns Keyboard when done, CursorEntry when abandoned.
NextScreen keyboardAddBill(EditSession& s);
NextScreen keyboardMarkPaid(EditSession& s);
NextScreen keyboardChangeAmount(EditSession& s);
// Name code and amount, asked again until a bill has them (its row in
// foundIndex, its due date in workDate) or the user gives up (false). The
// mode's status first, at each round.
bool askForExistingBill(EditSession& s, std::string_view status);
// Sets labelRow/labelColumn to the cell of s.workDate, or labelColumn 0.
void findDateOnPage(EditSession& s);

}  // namespace duemark
