#pragma once
// Questions asked of the whole bill table.

#include <optional>
#include <string_view>

#include "dates/calendar_date.h"
#include "ledger/bill_table.h"

namespace duemark {

// The due date of the first outstanding bill with the earliest date, of all
// bills or of one name code.
std::optional<CalendarDate> findOldestUnpaid(const BillTable& table);
std::optional<CalendarDate> findOldestUnpaidByName(const BillTable& table, std::string_view name);

}  // namespace duemark
