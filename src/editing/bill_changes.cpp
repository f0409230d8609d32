/*
 * Carries an edit held in the session into the bill table, then lists the day's cell again, in
 * that order so that the cell shows the changed rows.
 */
#include "editing/bill_changes.h"

#include <cstddef>

#include "calendar/cell_bills.h"
#include "editing/shown_bill.h"

namespace duemark {

namespace {

// foundIndex must be 0 or more: a negative one would become a huge row number, and nothing here
// checks it.
std::size_t foundRow(const EditSession& s) { return static_cast<std::size_t>(s.foundIndex); }

void redrawCell(EditSession& s) {
  if (s.labelColumn == 0) {
    s.console.beep();
  } else {
    listCellBills(s.console, s.bills, s.workDate, s.labelRow, s.labelColumn, s.today);
  }
}

}  // namespace

void nameFoundBill(EditSession& s) {
  const Bill& found = s.bills.rows[foundRow(s)];
  s.enteredName = cellName(found);
  s.enteredAmount = found.amount;
}

void addEnteredBill(EditSession& s) {
  appendBill(s.bills, s.enteredName, s.enteredAmount, s.workDate);
  redrawCell(s);
}

void markFoundBillPaid(EditSession& s) {
  markPaid(s.bills, foundRow(s));
  redrawCell(s);
}

void changeFoundBillAmount(EditSession& s) {
  changeAmount(s.bills, foundRow(s), s.enteredAmount);
  redrawCell(s);
}

}  // namespace duemark
