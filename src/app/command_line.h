#pragma once
// The options, read once with getopt_long.

#include <string>

#include "ports/result.h"
#include "reports/due_report.h"

namespace duemark {

struct CommandLine {
  enum class Action { Screen, Help, Version, Due, Export, Publish, Error } action = Action::Screen;
  int dueDays = kDefaultDueDays;
  std::string directory;  // -C DIR; empty: the current directory
  std::string publishUrl;  // --publish=URL
  std::string caFile;      // --cacert=FILE, for --publish
  Result error;           // for Error: why the words cannot be run
};

CommandLine parseCommandLine(int argc, char** argv);

}  // namespace duemark
