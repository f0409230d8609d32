#pragma once

namespace duemark {

// Start-up checks, the terminal, the screens loop; returns the exit status.
int runProgram(int argc, char** argv);

}  // namespace duemark
