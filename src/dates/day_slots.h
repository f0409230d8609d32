#pragma once
// A day as one number: the days since 1980-01-01, so that 2079-12-31 is
// 36,524 and the difference of two slots is the days between them. It fits
// 16 bits, so a bill keeps its due day in the room its row already had.

#include <array>
#include <cstdint>

#include "dates/calendar_date.h"

namespace duemark {

using DaySlot = std::uint16_t;
inline constexpr std::size_t kDaySlots = 36525;  // 1980-01-01 to 2079-12-31
// For a bill whose stored numbers form no real date.
inline constexpr DaySlot kNoDaySlot = 0xFFFF;

// The days since 1980-01-01 of a date whose month is 1-12, in any year
// (below 0 before 1980), counted by the program's leap rule: every fourth year.
int dayNumberOf(const CalendarDate& date);
// The slot of a real date (1980-2079).
inline DaySlot daySlotOf(const CalendarDate& date) {
  return static_cast<DaySlot>(dayNumberOf(date));
}
// The date of a slot below kDaySlots.
CalendarDate dateOfSlot(DaySlot slot);
// The stored numbers' slot when they form a real date, else kNoDaySlot.
DaySlot daySlotOf(float month, float day, float year);
// The days of a common year before each month 1-12.
inline constexpr std::array<std::uint16_t, 13> kDaysBeforeMonth = {
    0, 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
// daySlotOf for whole numbers, as a data file's line gives them. Every bill
// loaded takes it, so it is inlined, and its tests are such that they go
// the same way for almost every line.
inline DaySlot daySlotOfWhole(std::uint32_t month, std::uint32_t day, std::uint32_t year) {
  const std::uint32_t years = year - kFirstYear;  // wraps below 1980
  if (month - 1 >= 12 || years > kLastYear - kFirstYear) return kNoDaySlot;
  const std::uint32_t leap = years % 4 == 0;  // 1980 is a leap year
  const auto length = static_cast<std::uint32_t>(monthLengths[month]) + (leap & (month == 2));
  if (day - 1 >= length) return kNoDaySlot;
  return static_cast<DaySlot>(years * 365 + (years + 3) / 4 + kDaysBeforeMonth[month] +
                              (leap & (month > 2)) + day - 1);
}

}  // namespace duemark
