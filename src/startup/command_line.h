#pragma once
// The options, read once with getopt_long.

#include <optional>
#include <string>

#include "ports/result.h"
#include "reports/calendar_export.h"
#include "reports/due_report.h"
#include "reports/payment_report.h"
#include "startup/add_command.h"

namespace duemark {

// The most days --due and --paid take.
inline constexpr int kMaxDays = kMaxDueDays;

struct CommandLine {
  enum class Action { Screen, Help, Version, Due, Paid, Export, Publish, Sync, Add, Error };
  Action action = Action::Screen;
  enum class ExportFormat { Calendar, Journal } exportFormat = ExportFormat::Calendar;
  // --format=json or csv, for --due (and json for --paid): for programs.
  enum class ReportFormat { Text, Json, Csv } reportFormat = ReportFormat::Text;
  std::optional<float> balance;  // --balance=AMOUNT, for --due: the money on hand
  int dueDays = kDefaultDueDays;
  int paidDays = kDefaultPaidDays;
  int remindDays = kDefaultRemindDays;  // --remind=DAYS, for --export=ics, --publish, --sync
  std::string directory;                // -C DIR; empty: the current directory
  std::string publishUrl;               // --publish=URL or --sync=URL
  std::string caFile;                   // --cacert=FILE, for --publish and --sync
  Result error;                         // for Error: why the words cannot be run
  AddRequest add;                       // for Add
};

CommandLine parseCommandLine(int argc, char** argv);

// Where the program works: -C's directory, else the one DUEMARK_DIR
// (`environment`) names when it is set and not empty, else the current one
// (an empty path). -C names it for one run, DUEMARK_DIR for every run.
struct WorkDirectory {
  std::string path;
  bool fromEnvironment = false;  // for the messages: the name came from DUEMARK_DIR
};
WorkDirectory workDirectory(const CommandLine& line, const char* environment);

}  // namespace duemark
