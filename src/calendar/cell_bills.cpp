#include "calendar/cell_bills.h"

#include <cmath>
#include <vector>

#include "console/number_format.h"
#include "dates/date_rules.h"

namespace duemark {

namespace {

int billColor(const Bill& bill, const CalendarDate& today) {
  if (PastDueTest(today)(bill)) return kColorPastDue;
  if (bill.amount < 0) return kColorPaid;
  return kColorOutstanding;
}

// Blank grid space or a paid bill may be written over; 0 when no bill row
// of the cell is either.
int freeRow(const TextConsole& console, int labelRow, int labelColumn) {
  for (int row = labelRow + 1; row <= labelRow + kBillRows; ++row)
    if (isBlankOrPaid(attributeForeground(console.attributeAt(row, labelColumn)))) return row;
  return 0;
}

}  // namespace

std::string billLineText(const Bill& bill) {
  return formatUsing(bill.name, kNamePicture) +
         formatUsing(std::fabs(bill.amount), kCellAmountPicture);
}

void listDayBills(TextConsole& console, std::span<const Bill* const> dayBills, int labelRow,
                  int labelColumn, const CalendarDate& today) {
  int slotRow = labelRow;
  for (const Bill* bill : dayBills) {
    // The first three bills always take the three rows in order, so a
    // redraw after a change puts the same bills in the same rows.
    int target = ++slotRow;
    if (slotRow > labelRow + kBillRows) {
      target = freeRow(console, labelRow, labelColumn);
      if (target == 0) {
        console.setColor(kColorPastDue);
        console.moveTo(labelRow, labelColumn - 1);
        console.writeLine("*");
        break;
      }
    }
    console.moveTo(target, labelColumn);
    console.setColor(billColor(*bill, today));
    console.writeLine(billLineText(*bill));
  }
  console.setColor(kColorPlain);
}

void listCellBills(TextConsole& console, const BillTable& table, const CalendarDate& cellDate,
                   int labelRow, int labelColumn, const CalendarDate& today) {
  std::vector<const Bill*> dayBills;
  // A stored date that is no real date names no day, so it is never listed;
  // and a cell of a day outside the slots lists nothing.
  if (isRealDate(cellDate)) {
    const DaySlot day = daySlotOf(cellDate);
    for (const Bill& bill : table.rows)
      if (bill.dueDay == day) dayBills.push_back(&bill);
  }
  listDayBills(console, dayBills, labelRow, labelColumn, today);
}

}  // namespace duemark
