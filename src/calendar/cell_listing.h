#pragma once
// One day cell's listing fed a bill at a time. listCellBills feeds it from the
// whole table; the page feeds each cell only the bills due that day, found in
// one pass. Either way the bills arrive in table order.

#include "console/text_console.h"
#include "dates/calendar_date.h"
#include "ledger/bill_table.h"

namespace duemark {

class CellListing {
 public:
  CellListing(TextConsole& console, int labelRow, int labelColumn, const CalendarDate& today)
      : console_(console),
        labelRow_(labelRow),
        labelColumn_(labelColumn),
        today_(today),
        slotRow_(labelRow) {}

  // Writes a bill due on the cell's day (its stored date must be a real one).
  // False once the cell had no free row left: the "*" is written and the
  // listing is over.
  bool add(const Bill& bill);

 private:
  int freeRow() const;  // 0 when none

  TextConsole& console_;
  int labelRow_, labelColumn_;
  CalendarDate today_;
  int slotRow_;
};

}  // namespace duemark
