#include "editing/bill_changes.h"

#include <cstddef>

#include "calendar/cell_bills.h"
#include "editing/shown_bill.h"

namespace duemark {

namespace {

Bill& foundBill(EditSession& s) { return s.bills.rows[static_cast<std::size_t>(s.foundIndex)]; }

void redrawCell(EditSession& s) {
  if (s.labelColumn == 0) {
    s.console.beep();
  } else {
    listCellBills(s.console, s.bills, s.workDate, s.labelRow, s.labelColumn, s.today);
  }
  s.bills.billsModified = true;
}

}  // namespace

void nameFoundBill(EditSession& s) {
  s.enteredName = cellName(foundBill(s));
  s.enteredAmount = foundBill(s).amount;
}

void addEnteredBill(EditSession& s) {
  appendBill(s.bills, s.enteredName, s.enteredAmount, s.workDate);
  redrawCell(s);
}

void markFoundBillPaid(EditSession& s) {
  markPaid(foundBill(s));
  redrawCell(s);
}

void changeFoundBillAmount(EditSession& s) {
  foundBill(s).amount = s.enteredAmount;
  redrawCell(s);
}

}  // namespace duemark
