#pragma once
// What the task of a task list's resource says, read from the text the
// server holds: whether it is done, its due day and title, and what it
// means. The server may store a task re-serialized (its properties in
// another order, folded elsewhere, its parameters moved), so a task is
// compared by what it means, never by its bytes. Which resources are ours
// is resource_ownership.h's to say.

#include <optional>
#include <string>
#include <string_view>

#include "dates/calendar_date.h"

namespace duemark {

struct ServerTask {
  // Of the first VTODO:
  bool done = false;          // STATUS:COMPLETED, a COMPLETED date or PERCENT-COMPLETE:100
  std::string due;            // "YYYYMMDD" when its DUE is a day; "" for none or a time
  std::string summary;        // unescaped
  std::string completed;      // the COMPLETED value as it stands
  bool completedUtc = false;  // it ends in "Z"
  std::string meaning;        // a digest of what the task says; equal texts, equal tasks
};

ServerTask readServerTask(std::string_view calendarData);

// The day a task was completed, in local time: a UTC time converted,
// a local or zoned one by its own date; none for a value that is no date.
std::optional<CalendarDate> completedDay(const ServerTask& task);

}  // namespace duemark
