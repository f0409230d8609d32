#include "editing/page_view.h"

#include <algorithm>

#include "calendar/calendar_page.h"
#include "dates/date_rules.h"

namespace duemark {

namespace {

constexpr int kFrameTopRow = 3, kFrameBottomRow = 23;  // the lines above and below the cells
constexpr int kFrameLeftColumn = 2, kFrameRightColumn = 79;

// The first days that display modes reach: a page ending on the first day
// of the years shown, and one beginning on the last.
long earliestFirstDay() { return dateKey(addDays(CalendarDate{1, 1, kFirstYear}, -27)); }
long latestFirstDay() { return dateKey(CalendarDate{12, 31, kLastYear}); }

}  // namespace

void showPage(EditSession& s, const CalendarDate& first) {
  s.firstShownDate = first;
  s.console.setColor(kColorPlain, kPageBackground);
  s.console.clearScreen();
  drawCalendarPage(s.console, s.bills, first, s.today);
}

bool turnPage(EditSession& s, int weeks) {
  const CalendarDate first = addDays(s.firstShownDate, 7 * weeks);
  const long key = dateKey(first);
  if (key < earliestFirstDay() || key > latestFirstDay()) return false;
  showPage(s, first);
  return true;
}

std::optional<CursorPlace> cursorPlaceAt(int row, int column) {
  if (row < kFrameTopRow || row > kFrameBottomRow || column < kFrameLeftColumn ||
      column > kFrameRightColumn) {
    return std::nullopt;
  }
  // Rows: the frame lines go to the cell row beside them, a separator row
  // (8, 13, 18) to the last cell row of the week above it.
  int cursorRow = std::clamp(row, kFirstCellRow, kLastCellRow);
  if (isSeparatorRow(cursorRow)) --cursorRow;

  // Columns: a border goes with the cell to its right, whose left position
  // is the nearer one; the right frame with the last cell. Inside a cell
  // the nearer of its two positions (label column + 1 and + 6).
  const int cell = std::min((column - kFrameLeftColumn) / kCellWidth, 6);
  const int labelColumn = kLabelColumns[cell];
  const bool left = column - labelColumn <= 3;
  const float cursorHalfColumn =
      static_cast<float>(labelColumn) + (left ? kNameHalfOffset : kAmountHalfOffset);
  return CursorPlace{cursorRow, cursorHalfColumn};
}

}  // namespace duemark
