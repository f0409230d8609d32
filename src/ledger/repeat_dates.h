#pragma once
// When a repeating bill falls due again: whole weeks added for the weekly
// rules; for the others the same day of a later month, or that month's last
// day where it is shorter. A date the calendar cannot show, and one on which
// the same bill is already unpaid, are not new.

#include <string_view>
#include <vector>

#include "dates/calendar_date.h"
#include "ledger/bill_table.h"

namespace duemark {

enum class RepeatRule { Week, Fortnight, Month, Quarter, Year };

// The most repeats one command adds.
inline constexpr int kMaxRepeats = 120;

struct RepeatDates {
  std::vector<CalendarDate> dates;  // in order, each to get a new bill
  int pastLastDay = 0;              // left out: after 31 Dec 2079
  int alreadyThere = 0;             // left out: the same bill is unpaid on that day
};

// The dates of `times` repeats of the bill `name`/`amount` due on `first`
// (the k-th counted from `first` itself, so 31 Jan keeps its 31 in March),
// with `first` ahead of them when `withFirst`; only the new ones are kept.
RepeatDates repeatDates(const BillTable& table, std::string_view name, float amount,
                        const CalendarDate& first, RepeatRule rule, int times, bool withFirst);

}  // namespace duemark
