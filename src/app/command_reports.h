#pragma once
// --due, --paid and --export: read the data file or the record of payments
// once, print, and end. None touches the terminal's modes nor takes the
// directory lock, so each may run beside the full screen.

namespace duemark {

// The exit status: 0; 1 when the due report lists a bill past due; 2 on an
// error, with a message on stderr.
int runDueReport(int days);
int runCalendarExport(const char* version, int remindDays);
int runPaidReport(int days);
int runLedgerExport();

}  // namespace duemark
