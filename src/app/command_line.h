#pragma once
// The options, read once with getopt_long.

#include <string>

#include "app/add_command.h"
#include "reports/due_report.h"

namespace duemark {

struct CommandLine {
  enum class Action { Screen, Help, Version, Due, Export, Add, Error } action = Action::Screen;
  int dueDays = kDefaultDueDays;
  std::string directory;  // -C DIR; empty: the current directory
  std::string error;      // for Error: the message after "duemark: "
  AddRequest add;         // for Add
};

CommandLine parseCommandLine(int argc, char** argv);

}  // namespace duemark
