/*
 * Turns the session's display mode into a page's first day, counted from today or a typed date, or
 * taken from the oldest unpaid bill, and draws it; a failed prompt or search returns before
 * drawing.
 */
#include "app/display_modes.h"

#include <optional>

#include "dates/date_rules.h"
#include "editing/date_entry_field.h"
#include "editing/page_view.h"
#include "editing/prompt_fields.h"
#include "ledger/bill_queries.h"

namespace duemark {

bool enterDisplayMode(Session& s) {
  TextConsole& c = s.console;
  const int mode = s.displayMode;
  std::optional<CalendarDate> first;
  if (mode == 7) {
    first = findOldestUnpaid(s.bills);
  } else if (mode == 8) {
    if (enterNameCode(s.edit) == FieldResult::Abandon) return false;
    first = findOldestUnpaidByName(s.bills, s.edit.enteredName);
  }
  if ((mode == 7 || mode == 8) && !first) {
    c.beep();  // nothing outstanding to begin with
    return false;
  }

  CalendarDate base = s.today;
  if (mode >= 4 && mode <= 6) {
    DateEntryField field{"BASE DATE:", 24, 1, {}, false};
    if (!enterDate(c, field, base)) return false;
  }
  if (mode == 1 || mode == 4) first = base;
  // A page is 28 days: 14 back puts the base on day 15, 27 back puts it last.
  if (mode == 2 || mode == 5) first = addDays(base, -14);
  if (mode == 3 || mode == 6) first = addDays(base, -27);

  // Only modes 1 to 8 set this.
  showPage(s.edit, *first);
  return true;
}

}  // namespace duemark
