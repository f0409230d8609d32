#pragma once
// --add NAME AMOUNT DATE [--every=RULE --times=N]: bills added to the data
// file without the full screen, under the same locks and the same safe
// save as menu 0.

#include <string>
#include <string_view>

#include "dates/calendar_date.h"
#include "ledger/repeat_dates.h"
#include "ports/result.h"

namespace duemark {

struct AddRequest {
  std::string name;  // 1 to 3 letters, as typed
  float amount = 0;
  CalendarDate date;
  RepeatRule rule = RepeatRule::Month;
  int times = 1;  // bills in all: DATE and times - 1 repeats of it
};

// What the amount field takes: up to six digits and points.
bool isAmountText(std::string_view text);

// The three operands after --add and the texts of --every and --times
// (null when not given) read into `add`, or why they cannot be.
Result readAddRequest(char* const* operands, int count, const char* every, const char* times,
                      AddRequest& add);

// In the current directory. 0 when the bills are added or were all there
// already; 1 when nothing could be added (the directory locked by a running
// full screen, an unreadable data file, a failed save), with a message on
// stderr.
int runAddCommand(const AddRequest& add);

}  // namespace duemark
