#include "calendar/cell_bills.h"

#include <array>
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

// Where the listing writes each bill: place(row below the label, bill,
// colour) for each line written, in order. The first three bills take the
// three rows in order, so a redraw after a change puts the same bills in the
// same rows; a later bill takes the first row that shows a paid bill (blank
// space no longer, the first three having filled the rows), and true is
// returned for the first bill that finds no such row, where the listing ends.
// So what a cell shows follows from its bills alone, and the bill drawn on a
// row is known without reading the screen.
template <class Place>
bool placeDayBills(std::span<const Bill* const> dayBills, const CalendarDate& today, Place place) {
  std::array<int, kBillRows> rowColor{};
  int slot = 0;
  for (const Bill* bill : dayBills) {
    int target = ++slot;
    if (slot > kBillRows) {
      target = 0;
      for (int row = 1; row <= kBillRows && target == 0; ++row)
        if (isBlankOrPaid(rowColor[static_cast<std::size_t>(row - 1)])) target = row;
      if (target == 0) return true;
    }
    const int color = billColor(*bill, today);
    rowColor[static_cast<std::size_t>(target - 1)] = color;
    place(target, *bill, color);
  }
  return false;
}

std::vector<const Bill*> billsDueOn(const BillTable& table, const CalendarDate& cellDate) {
  std::vector<const Bill*> dayBills;
  // A stored date that is no real date names no day, so it is never listed;
  // and a cell of a day outside the slots lists nothing.
  if (isRealDate(cellDate)) {
    const DaySlot day = daySlotOf(cellDate);
    for (const Bill& bill : table.rows)
      if (bill.dueDay == day) dayBills.push_back(&bill);
  }
  return dayBills;
}

}  // namespace

std::string billLineText(const Bill& bill) {
  return formatUsing(bill.name, kNamePicture) +
         formatUsing(std::fabs(bill.amount), kCellAmountPicture);
}

void listDayBills(TextConsole& console, std::span<const Bill* const> dayBills, int labelRow,
                  int labelColumn, const CalendarDate& today) {
  const bool overflow = placeDayBills(dayBills, today, [&](int row, const Bill& bill, int color) {
    console.moveTo(labelRow + row, labelColumn);
    console.setColor(color);
    console.writeLine(billLineText(bill));
  });
  if (overflow) {
    console.setColor(kColorPastDue);
    console.moveTo(labelRow, labelColumn - 1);
    console.writeLine("*");
  }
  console.setColor(kColorPlain);
}

void listCellBills(TextConsole& console, const BillTable& table, const CalendarDate& cellDate,
                   int labelRow, int labelColumn, const CalendarDate& today) {
  listDayBills(console, billsDueOn(table, cellDate), labelRow, labelColumn, today);
}

int billDrawnOnRow(const BillTable& table, const CalendarDate& cellDate, int row,
                   const CalendarDate& today) {
  const Bill* drawn = nullptr;
  placeDayBills(billsDueOn(table, cellDate), today, [&](int placed, const Bill& bill, int) {
    if (placed == row) drawn = &bill;
  });
  return drawn == nullptr ? -1 : static_cast<int>(drawn - table.rows.data());
}

}  // namespace duemark
