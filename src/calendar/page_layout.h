#pragma once
// The page's geometry and colour roles. Drawing writes by them and the
// editing modes read the screen back by them, so both sides take them from
// here.

#include <cmath>

namespace duemark {

// ---- Geometry --------------------------------------------------------------

// Each day cell: its date label, then three bill rows; a separator row
// follows the cell in every week but the last.
inline constexpr int kLabelRows[4] = {4, 9, 14, 19};
inline constexpr int kLabelColumns[7] = {3, 14, 25, 36, 47, 58, 69};
inline constexpr int kCellWidth = 11;  // label column to label column
inline constexpr int kWeekHeight = 5;  // label row to label row
inline constexpr int kBillRows = 3;    // below each label
// A bill line: the name code in its first three columns, the amount in the
// next seven.
inline constexpr int kLineNameColumns = 3;
inline constexpr int kLineAmountColumns = 7;
inline constexpr int kFirstCellRow = kLabelRows[0];
inline constexpr int kLastCellRow = kLabelRows[3] + kBillRows;

inline constexpr bool isLabelRow(int row) { return (row - kFirstCellRow) % kWeekHeight == 0; }
// Rows 8, 13 and 18 between the weeks (and the frame lines 3 and 23).
inline constexpr bool isSeparatorRow(int row) { return (row - 3) % kWeekHeight == 0; }

// The cursor stands on one of two positions of a day: the name half
// (label column + 0.5, shown in the label column) or the amount half
// (label column + 6). Columns are kept with their halves.
inline constexpr float kNameHalfOffset = 0.5f;
inline constexpr float kAmountHalfOffset = 6.0f;
// One move left or right.
inline constexpr float kCursorHalfColumnStep = kAmountHalfOffset - kNameHalfOffset;
inline constexpr float kFirstCursorHalfColumn = kLabelColumns[0] + kNameHalfOffset;
inline constexpr float kLastCursorHalfColumn = kLabelColumns[6] + kAmountHalfOffset;

// True on an amount half: a label column plus the offset.
inline bool isAmountHalf(float cursorHalfColumn) {
  const float cells =
      (cursorHalfColumn - kAmountHalfOffset - kLabelColumns[0]) / static_cast<float>(kCellWidth);
  return std::floor(cells) == cells;
}

// The label row and column of the day cell a cursor position lies in.
inline int labelRowOf(int cursorRow) {
  const float weeks =
      static_cast<float>(cursorRow - kFirstCellRow) / static_cast<float>(kWeekHeight);
  return kFirstCellRow + kWeekHeight * static_cast<int>(std::floor(weeks));
}
inline int labelColumnOf(float cursorHalfColumn) {
  const float cells = (cursorHalfColumn - kLabelColumns[0]) / static_cast<float>(kCellWidth);
  return kLabelColumns[0] + kCellWidth * static_cast<int>(std::floor(cells));
}

// ---- Colour roles (foregrounds on the page's blue background) --------------

inline constexpr int kPageBackground = 1;
inline constexpr int kColorPlain = 7;  // blank grid space, labels and plain text
inline constexpr int kColorOutstanding = 6;
inline constexpr int kColorPastDue = 4;  // also the weekend names and the "*"
inline constexpr int kColorPaid = 3;
inline constexpr int kColorToday = kColorOutstanding;  // today's date label

// The colour a row was written in is the only record of what it holds; it
// reads back as the foreground of the cell's attribute (the blink bit and
// the background dropped).
inline constexpr int attributeForeground(int attribute) { return attribute % 16; }
inline constexpr bool isBillColor(int foreground) {
  return foreground == kColorPastDue || foreground == kColorOutstanding;
}
// A row that a new bill may take: blank space or a paid bill.
inline constexpr bool isBlankOrPaid(int foreground) {
  return foreground == kColorPlain || foreground == kColorPaid;
}

// Row 24's hints blink: a foreground of 16 and above is the blinking one.
inline constexpr int kBlink = 16;
inline constexpr int kHintDelete = kBlink + kColorPaid;          // 19
inline constexpr int kHintChange = kBlink + kColorPastDue;       // 20
inline constexpr int kHintCommand = kBlink + kColorOutstanding;  // 22
inline constexpr int kHintAdd = kBlink + kColorPlain;            // 23

// ---- Rows 24 and 25, below the page ----------------------------------------

// Row 24 holds the prompts and what is typed into them, row 25 the name of
// the mode, in a field of 22 columns from column 30.
inline constexpr int kPromptRow = 24;
inline constexpr int kModeRow = 25;
inline constexpr int kModeColumn = 30;
inline constexpr int kColorPrompt = kColorOutstanding;        // a prompt's words
inline constexpr int kColorTyped = kColorPlain;               // what is typed
inline constexpr int kColorPromptCue = kBlink + kColorPlain;  // the blinking " ENTER"
// Keyboard mode's choice of command, behind a blinking " PRESS".
inline constexpr int kColorKeyboardChoice = kColorPaid;
inline constexpr int kColorKeyboardCue = kBlink + kColorKeyboardChoice;

}  // namespace duemark
