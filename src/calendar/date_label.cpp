#include "calendar/date_label.h"

#include "console/decimal_digits.h"
#include "console/number_format.h"

namespace duemark {

std::string dateLabel(const CalendarDate& date) {
  std::string label = numberText(static_cast<float>(date.day));
  label += ' ';
  // Neither stand-in below spells a month or a year the date parser takes,
  // so a label that shows one never reads back as some other date.
  if (date.month >= 1 && date.month <= 12)
    label += monthNames[static_cast<std::size_t>(date.month - 1)];
  else
    label += "---";
  label += '\'';
  if (date.year >= kFirstYear && date.year <= kLastYear) {
    char yy[2];
    label.append(putDigits(yy + 2, date.year % 100, 2), 2);
  } else {
    label += "--";
  }
  return label;
}

}  // namespace duemark
