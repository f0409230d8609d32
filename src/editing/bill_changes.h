#pragma once
// The three changes the editing commands make to the table, by cursor or by
// keyboard alike. Each then draws the day's cell again, the one at
// labelRow/labelColumn, or beeps when the page does not show that day
// (labelColumn 0).

#include "editing/edit_session.h"

namespace duemark {

// The bill at foundIndex into enteredName and enteredAmount, for the
// confirmation: its name code as its cell shows it and its amount as stored,
// so the question names the bill that the answer acts on, whatever was read
// back or typed to find it.
void nameFoundBill(EditSession& s);
// A new bill of enteredName and enteredAmount, due on workDate.
void addEnteredBill(EditSession& s);
// The bill at foundIndex marked paid.
void markFoundBillPaid(EditSession& s);
// The bill at foundIndex given enteredAmount, as entered: positive, so it
// stays unpaid.
void changeFoundBillAmount(EditSession& s);

}  // namespace duemark
