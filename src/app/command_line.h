#pragma once
// The options, read once with getopt_long.

#include <string>

#include "ports/result.h"
#include "reports/due_report.h"
#include "reports/payment_report.h"

namespace duemark {

// The most days --due and --paid take.
inline constexpr int kMaxDays = kMaxDueDays;

struct CommandLine {
  enum class Action { Screen, Help, Version, Due, Paid, Export, Error } action = Action::Screen;
  enum class ExportFormat { Calendar, Journal } exportFormat = ExportFormat::Calendar;
  int dueDays = kDefaultDueDays;
  int paidDays = kDefaultPaidDays;
  std::string directory;  // -C DIR; empty: the current directory
  Result error;           // for Error: why the words cannot be run
};

CommandLine parseCommandLine(int argc, char** argv);

}  // namespace duemark
