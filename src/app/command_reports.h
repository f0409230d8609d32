#pragma once
// --due and --export: read the data file once, print, and end. Neither
// touches the terminal's modes nor takes the directory lock, so either may
// run beside the full screen.

namespace duemark {

// The exit status: 0; 1 when the due report lists a bill past due; 2 on an
// error, with a message on stderr.
int runDueReport(int days);
int runCalendarExport(const char* version, int remindDays);

}  // namespace duemark
