#include "calendar/cell_bills.h"

#include <cmath>

#include "calendar/cell_listing.h"
#include "console/number_format.h"
#include "dates/date_rules.h"

namespace duemark {

namespace {

int billColor(const Bill& bill, const CalendarDate& today) {
  // A bill due today already counts as past due.
  if (bill.amount > 0 && compareDates(bill.dueDate(), today) >= 1) return kColorPastDue;
  if (bill.amount < 0) return kColorPaid;
  return kColorOutstanding;
}

}  // namespace

int CellListing::freeRow() const {
  // Blank grid space or a paid bill may be written over; the colour written
  // is the only record of which a row holds.
  for (int row = labelRow_ + 1; row <= labelRow_ + 3; ++row) {
    const int foreground = console_.attributeAt(row, labelColumn_) % 16;
    if (foreground == kColorPlain || foreground == kColorPaid) return row;
  }
  return 0;
}

bool CellListing::add(const Bill& bill) {
  ++slotRow_;
  // The first three bills always take the three rows in order, so a redraw
  // after a change puts the same bills in the same rows.
  int target = slotRow_;
  if (slotRow_ >= labelRow_ + 4) {
    target = freeRow();
    if (target == 0) {
      console_.setColor(kColorPastDue);
      console_.moveTo(labelRow_, labelColumn_ - 1);
      console_.writeLine("*");
      console_.setColor(kColorPlain);
      return false;
    }
  }
  console_.moveTo(target, labelColumn_);
  console_.setColor(billColor(bill, today_));
  console_.write(formatUsing(bill.name, kNamePicture));
  console_.writeLine(formatUsing(std::fabs(bill.amount), kCellAmountPicture));
  return true;
}

void listCellBills(TextConsole& console, const BillTable& table, const CalendarDate& cellDate,
                   int labelRow, int labelColumn, const CalendarDate& today) {
  CellListing listing(console, labelRow, labelColumn, today);
  for (const Bill& bill : table.rows) {
    // A stored date that is no real date names no day, so it is never listed.
    if (!bill.hasRealDate() || compareDates(bill.dueDate(), cellDate) != 1) continue;
    if (!listing.add(bill)) break;
  }
  console.setColor(kColorPlain);
}

}  // namespace duemark
