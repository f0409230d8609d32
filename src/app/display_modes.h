#pragma once
// Display modes 1-8: which day a page begins with.

#include <optional>

#include "app/session.h"

namespace duemark {

// The due date of the first outstanding bill with the earliest date, of all
// bills or of one name code.
std::optional<CalendarDate> findOldestUnpaid(const BillTable& table);
std::optional<CalendarDate> findOldestUnpaidByName(const BillTable& table, std::string_view name);

// Fixes the first day for s.displayMode (asking for a date or a name code
// where the mode needs one) and draws the page. False when no page was drawn
// (mode 7 or 8 found nothing, an empty name code, or the run is stopping).
bool enterDisplayMode(Session& s);

}  // namespace duemark
