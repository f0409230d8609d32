#include "calendar/calendar_page.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "calendar/cell_bills.h"
#include "calendar/date_label.h"
#include "calendar/totals_row.h"
#include "console/cp437.h"
#include "dates/date_rules.h"

namespace duemark {

namespace {

constexpr int kCells = 28;

// One grid row of 79 characters: a space, the left edge, seven cells of ten
// with a line after each of the first six, and the right edge.
std::string gridRow(char left, char fill, char joint, char right) {
  std::string row = {' ', left};
  for (int k = 0; k < 7; ++k) {
    row.append(10, fill);
    row += k < 6 ? joint : right;
  }
  return row;
}

void drawGrid(TextConsole& console, int firstWeekday) {
  console.moveTo(1, 1);
  console.writeLine(
      gridRow(kDoubleDownRight, kDoubleHorizontal, kDownSingleHorizontal, kDoubleDownLeft));

  console.write(std::string{' ', kDoubleVertical, ' '});
  for (int j = 0; j < 7; ++j) {
    const int k = (firstWeekday + j) % 7;
    console.setColor(k == 0 || k == 6 ? kColorPastDue : kColorPlain);
    console.write(weekdayNames[static_cast<std::size_t>(k)]);
    console.setColor(kColorPlain);
    if (j < 6) console.write("| ");
  }
  console.writeLine(std::string(1, kDoubleVerticalSingleRight));

  console.writeLine(
      gridRow(kDoubleVerticalRight, kDoubleHorizontal, kDoubleCrossSingle, kDoubleVerticalLeft));

  const std::string cellRow =
      gridRow(kDoubleVertical, ' ', kSingleVertical, kDoubleVerticalSingleRight);
  const std::string separator =
      gridRow(kDoubleVertical, kSingleHorizontal, kSingleCross, kDoubleVerticalCross);
  console.moveTo(kFirstCellRow, 1);
  for (int week = 0; week < 4; ++week) {
    for (int i = 0; i < 1 + kBillRows; ++i) console.writeLine(cellRow);
    if (week < 3) console.writeLine(separator);
  }
  console.writeLine(gridRow(kDoubleUpRight, kDoubleHorizontal, kUpSingleHorizontal, kDoubleUpLeft));
}

// The rows of the table due on each of the page's days, in table order:
// one pass over the table instead of one per cell. The page's days follow
// one another, so a bill's cell is its due day less the first cell's.
std::array<std::vector<const Bill*>, kCells> billsByCell(const BillTable& table,
                                                         const CalendarDate& firstDay) {
  std::array<std::vector<const Bill*>, kCells> cells;
  // A page may begin before 1980, where no slot is; a bill with no real
  // date is far past the last cell.
  const int first = dayNumberOf(firstDay);
  for (const Bill& bill : table.rows) {
    const auto cell = static_cast<unsigned>(bill.dueDay - first);
    if (cell < kCells) cells[cell].push_back(&bill);
  }
  return cells;
}

}  // namespace

CalendarDate drawCalendarPage(TextConsole& console, const BillTable& table,
                              const CalendarDate& firstDay, const CalendarDate& today) {
  drawGrid(console, weekdayOf(firstDay));

  std::array<CalendarDate, kCells> dates;
  CalendarDate cellDate = firstDay;
  for (int i = 0; i < kCells; ++i) {
    dates[static_cast<std::size_t>(i)] = cellDate;
    cellDate = nextDay(cellDate);
  }
  const auto cells = billsByCell(table, firstDay);

  int i = 0;
  for (int labelRow : kLabelRows) {
    for (int labelColumn : kLabelColumns) {
      const auto cell = static_cast<std::size_t>(i++);
      console.moveTo(labelRow, labelColumn);
      if (dates[cell] == today) console.setColor(kColorToday);
      console.writeLine(dateLabel(dates[cell]));
      console.setColor(kColorPlain);
      listDayBills(console, cells[cell], labelRow, labelColumn, today);
    }
  }

  showTotals(console, table, today);
  return cellDate;
}

}  // namespace duemark
