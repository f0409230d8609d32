#pragma once
// The options, read once with getopt_long.

#include <string>

#include "reports/due_report.h"

namespace duemark {

struct CommandLine {
  enum class Action { Screen, Help, Version, Due, Export, Publish, Error } action = Action::Screen;
  int dueDays = kDefaultDueDays;
  std::string directory;  // -C DIR; empty: the current directory
  std::string publishUrl;  // --publish=URL
  std::string caFile;      // --cacert=FILE, for --publish
  std::string error;      // for Error: the message after "duemark: "
};

CommandLine parseCommandLine(int argc, char** argv);

}  // namespace duemark
