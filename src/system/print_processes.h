#pragma once
// Every process that one print starts, lp and whatever lp starts in turn,
// is ended before the print returns. While a print runs the program is a
// child subreaper, so what lp leaves behind (a child in the background, a
// grandchild in a session of its own) comes to the program when its parent
// ends, and none can slip away. A fault of the program during the print
// ends them too, from its signal handler, before the fault goes on.

#include <sys/types.h>

#include <vector>

#include "ports/result.h"

namespace duemark {

class PrintProcesses {
 public:
  // Before lp is started: from now on the print's orphans come here.
  PrintProcesses();
  // endAll(), then the subreaper setting and the fault handlers as before.
  ~PrintProcesses();
  PrintProcesses(const PrintProcesses&) = delete;
  PrintProcesses& operator=(const PrintProcesses&) = delete;

  // lp was started. Unreaped, it keeps its number and its process group's,
  // so both may be signalled.
  void started(pid_t lp);
  // Waits for lp's end and reaps it, or says why it cannot be waited for.
  // Its number is not used again either way.
  Result reapLp(int& status);
  // SIGKILL for every process of the print that is left, lp included, and
  // each one reaped.
  void endAll();

 private:
  std::vector<pid_t> before_;  // the program's children when the print began
  int wasSubreaper_ = 0;
};

}  // namespace duemark
