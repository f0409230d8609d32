#include "dates/date_parser.h"

#include <array>

#include "console/decimal_digits.h"
#include "console/number_format.h"
#include "dates/date_rules.h"

namespace duemark {

namespace {

// A year below 100, however many digits it was typed with (85, 085, 0085),
// is one of the program's century window: 80-99 before 2000, 00-79 after.
// Any other year stands as it is; a field without digits is no year at all.
float yearOf(const std::string& field) {
  float value = parseNumber(field);
  if (!field.empty() && value < 100) return value + (value >= 80 ? 1900.0f : 2000.0f);
  return value;
}

ParsedDate refuse(std::string_view message) { return ParsedDate{false, {}, message}; }

}  // namespace

ParsedDate parseDate(std::string_view entryText, bool dayFirstOrder) {
  // Split into up to three digit fields and the letters. A run of digits
  // closes its field when a non-digit follows, unless that non-digit is the
  // last character of the text.
  std::array<std::string, 3> fields;
  std::size_t fieldCount = 0;
  std::string letters;
  const std::size_t length = entryText.size();
  for (std::size_t i = 0; i < length; ++i) {
    const char ch = entryText[i];
    if (isDigit(ch)) {
      if (fieldCount < fields.size()) fields[fieldCount] += ch;
      if (i + 2 < length && !isDigit(entryText[i + 1])) ++fieldCount;
    } else if (ch >= 'A' && ch <= 'Z') {
      letters += ch;
    } else if (ch >= 'a' && ch <= 'z') {
      letters += static_cast<char>(ch - 32);
    }
  }

  const bool namedMonth = !letters.empty();
  if (!(fieldCount == 1 && namedMonth) && !(fieldCount == 2 && !namedMonth))
    return refuse(kInvalidDate);

  float month = 0, day = 0, year = 0;
  if (namedMonth) {
    const std::string_view name = std::string_view(letters).substr(0, 3);
    std::size_t index = 0;
    while (index < monthNames.size() && compareText(monthNames[index], name) != 0) ++index;
    if (index == monthNames.size()) return refuse(kInvalidDate);
    month = static_cast<float>(index + 1);
    day = parseNumber(fields[0]);
    year = yearOf(fields[1]);
  } else if (dayFirstOrder) {
    day = parseNumber(fields[0]);
    month = parseNumber(fields[1]);
    year = yearOf(fields[2]);
  } else {
    month = parseNumber(fields[0]);
    day = parseNumber(fields[1]);
    year = yearOf(fields[2]);
  }

  // Compared as numbers before any conversion: a field of dozens of digits
  // may be beyond the number type's range.
  if (!(year >= kFirstYear && year <= kLastYear)) return refuse(kInvalidYear);
  if (!(month >= 1 && month <= 12)) return refuse(kInvalidMonth);
  const int wholeMonth = static_cast<int>(month);
  const int wholeYear = static_cast<int>(year);
  if (!(day >= 1 && day <= static_cast<float>(monthLength(wholeMonth, wholeYear))))
    return refuse(kInvalidDay);
  return ParsedDate{true, CalendarDate{wholeMonth, static_cast<int>(day), wholeYear}, {}};
}

ParsedDate parseFieldDate(std::string_view text) {
  for (const char ch : text)
    if (compareText(std::string_view(&ch, 1), " ") < 0 ||
        compareText(std::string_view(&ch, 1), "z") > 0)
      return refuse(kInvalidDate);
  return parseDate(text, text.find('.') != std::string_view::npos);
}

}  // namespace duemark
