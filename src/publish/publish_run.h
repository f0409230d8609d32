#pragma once
// duemark --publish=URL: the export's events mirrored into a CalDAV
// calendar, one request at a time over one connection.

#include <string>

#include "reports/calendar_export.h"

namespace duemark {

struct PublishOptions {
  std::string url;                      // the calendar collection, http:// or https://
  std::string caFile;                   // --cacert; "" for the system's authorities
  int remindDays = kDefaultRemindDays;  // the alarms, as --export=ics has them
};

// Reads the data file of the current directory and never writes a local
// file. The exit status: 0 when every request succeeded, 1 when some
// failed (each said on stderr), 2 when nothing could be done.
int runPublish(const PublishOptions& options, const char* version);

}  // namespace duemark
