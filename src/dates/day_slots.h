#pragma once
// A day as one number: the days since 1980-01-01, so that 2079-12-31 is
// 36,524 and the difference of two slots is the days between them. It fits
// 16 bits, so a bill keeps its due day in the room its row already had.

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
// The same for whole numbers, as a data file's line gives them.
DaySlot daySlotOfWhole(std::uint32_t month, std::uint32_t day, std::uint32_t year);

}  // namespace duemark
