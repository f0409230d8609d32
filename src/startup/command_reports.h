#pragma once
// --due, --paid and --export: read the data file or the record of payments
// once, print, and end. None touches the terminal's modes nor takes the
// directory lock, so each may run beside the full screen.

#include <string>
#include <string_view>

#include "ports/result.h"
#include "reports/due_report.h"
#include "startup/command_line.h"

namespace duemark {

// How the reports write a bill's line on standard output: name codes as
// UTF-8 in a UTF-8 locale, and the calendar's colours on a terminal that
// has them (plain text elsewhere, or with NO_COLOR set).
struct ReportStyle {
  bool utf8 = false;
  std::string pastDue, outstanding, reset;
  ReportColors colors() const { return ReportColors{pastDue, outstanding, reset}; }
};
ReportStyle reportStyle();

// The exit status: 0; 1 when the due report lists a bill past due or its
// balance goes below zero; 2 on an error, with a message on stderr.
int runDueReport(int days, CommandLine::ReportFormat format, std::optional<float> balance);
int runCalendarExport(const char* version, int remindDays);
int runPaidReport(int days, CommandLine::ReportFormat format);
int runLedgerExport();

}  // namespace duemark
