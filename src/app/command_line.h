#pragma once
// The options, read once with getopt_long.

#include <string>

#include "app/add_command.h"
#include "ports/result.h"
#include "reports/due_report.h"

namespace duemark {

struct CommandLine {
  enum class Action { Screen, Help, Version, Due, Export, Add, Error } action = Action::Screen;
  int dueDays = kDefaultDueDays;
  std::string directory;  // -C DIR; empty: the current directory
  Result error;           // for Error: why the words cannot be run
  AddRequest add;         // for Add
};

CommandLine parseCommandLine(int argc, char** argv);

}  // namespace duemark
