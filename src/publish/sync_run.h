#pragma once
// The publisher's side of duemark --sync=URL: the task list listed, the
// ticks handed to duemark over `channel`, and once duemark has recorded
// them and saved, the tasks brought up to date with the bills.

#include <string>

#include "reports/calendar_export.h"

namespace duemark {

struct SyncOptions {
  std::string url;     // the task list, http:// or https://
  std::string caFile;  // --cacert; "" for the system's authorities
  int remindDays = kDefaultRemindDays;
  int channel = -1;  // the socket to duemark
};

// The exit status as --publish has it: 0, 1 when some request failed (or
// duemark stopped before the requests), 2 when nothing could be done.
int runSync(const SyncOptions& options, const char* version);

}  // namespace duemark
