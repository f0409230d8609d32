#include "ledger/repeat_dates.h"

#include <algorithm>

#include "dates/date_rules.h"

namespace duemark {

namespace {

// The k-th date of the rule after `first`, or an empty date past 2079.
CalendarDate nthDate(const CalendarDate& first, RepeatRule rule, int k) {
  int months = 0;
  switch (rule) {
    case RepeatRule::Week:
      return addDays(first, 7 * k);
    case RepeatRule::Fortnight:
      return addDays(first, 14 * k);
    case RepeatRule::Month:
      months = k;
      break;
    case RepeatRule::Quarter:
      months = 3 * k;
      break;
    case RepeatRule::Year:
      months = 12 * k;
      break;
  }
  const int index = first.month - 1 + months;
  const int year = first.year + index / 12, month = index % 12 + 1;
  if (year > kLastYear) return {};
  return CalendarDate{month, std::min(first.day, monthLength(month, year)), year};
}

}  // namespace

RepeatDates repeatDates(const BillTable& table, std::string_view name, float amount,
                        const CalendarDate& first, RepeatRule rule, int times, bool withFirst) {
  // One pass over the table: the days on which this bill is already unpaid.
  std::vector<CalendarDate> unpaidOn;
  for (const Bill& bill : table.rows) {
    if (bill.name == name && bill.amount == amount && !bill.paidThisRun && bill.hasRealDate())
      unpaidOn.push_back(bill.dueDate());
  }
  std::sort(unpaidOn.begin(), unpaidOn.end());

  RepeatDates result;
  for (int k = withFirst ? 0 : 1; k <= times; ++k) {
    const CalendarDate date = k == 0 ? first : nthDate(first, rule, k);
    if (!isRealDate(date)) {
      result.pastLastDay += times - k + 1;  // every later one lies further on
      break;
    }
    if (std::binary_search(unpaidOn.begin(), unpaidOn.end(), date)) {
      ++result.alreadyThere;
      continue;
    }
    result.dates.push_back(date);
  }
  return result;
}

}  // namespace duemark
