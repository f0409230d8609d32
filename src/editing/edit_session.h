#pragma once
// What the editing modes share while a page is on the screen: the console,
// the bill table, today, and the registers that the commands fill as they
// read the screen back and ask the user.

#include <string>

#include "calendar/page_layout.h"
#include "console/text_console.h"
#include "dates/calendar_date.h"
#include "editing/date_entry_field.h"
#include "ledger/bill_table.h"

namespace duemark {

// The step a screen hands on to: each screen's function returns the one that
// comes next, and the loop in app/ runs it.
enum class NextScreen { Title, CursorEntry, CursorLoop, Keyboard, End };

// A prompted field ends with its value, or abandons the command that asked.
enum class FieldResult { Done, Abandon };

struct CursorState {
  int cursorRow = kFirstCellRow;
  // A column kept with its half (see kNameHalfOffset); the screen column
  // is roundToInteger of it.
  float cursorHalfColumn = kFirstCursorHalfColumn;
  int cursorChar = 32;
  int cursorColor = kColorPlain;
};

struct EditSession {
  EditSession(TextConsole& console, BillTable& bills, const CalendarDate& today)
      : console(console), bills(bills), today(today) {}

  TextConsole& console;
  BillTable& bills;
  CalendarDate today;

  CalendarDate firstShownDate;  // the first day of the page on view
  CursorState cursor;
  std::string lastKey;
  int labelRow = kLabelRows[0], labelColumn = kLabelColumns[0];
  CalendarDate workDate;
  std::string enteredName;
  float enteredAmount = 0;
  int foundIndex = -1;
  std::string entryText;  // the amount typed so far
  DateEntryField dateField;
};

}  // namespace duemark
