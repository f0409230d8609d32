#pragma once
// A date as month, day and four-digit year, and the fixed month and weekday
// tables.

#include <array>
#include <compare>
#include <string_view>

namespace duemark {

struct CalendarDate {
  int month = 0;  // 1-12
  int day = 0;    // 1-31
  int year = 0;   // four digits
  bool operator==(const CalendarDate&) const = default;
  // Earlier dates order first: by year, then month, then day.
  std::strong_ordering operator<=>(const CalendarDate& other) const {
    if (const auto order = year <=> other.year; order != 0) return order;
    if (const auto order = month <=> other.month; order != 0) return order;
    return day <=> other.day;
  }
};

// The years a date may have anywhere in the program.
inline constexpr int kFirstYear = 1980;
inline constexpr int kLastYear = 2079;

inline constexpr std::array<std::string_view, 12> monthNames = {
    "JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
// Indexed by month 1-12 (index 0 unused); February holds 28.
inline constexpr std::array<int, 13> monthLengths = {0,  31, 28, 31, 30, 31, 30,
                                                     31, 31, 30, 31, 30, 31};
inline constexpr std::array<std::string_view, 7> weekdayNames = {
    " Sunday  ", " Monday  ", " Tuesday ", "Wednesday", "Thursday ", " Friday  ", "Saturday "};

}  // namespace duemark
