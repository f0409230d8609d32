#include "platform/lp_printer.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>

extern char** environ;

namespace duemark {

namespace {

constexpr std::size_t kMessageLimit = 78;  // row 24 holds 79 characters

std::string printerError(const std::string& why) {
  std::string message = "PRINTER ERROR: " + why;
  if (message.size() > kMessageLimit) message.resize(kMessageLimit);
  return message;
}

// SIGPIPE ignored for the lifetime of the object: `lp` may stop reading
// early, and that must be an error message, not the end of the program.
class IgnoreBrokenPipe {
 public:
  IgnoreBrokenPipe() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, &previous_);
  }
  ~IgnoreBrokenPipe() { sigaction(SIGPIPE, &previous_, nullptr); }
  IgnoreBrokenPipe(const IgnoreBrokenPipe&) = delete;
  IgnoreBrokenPipe& operator=(const IgnoreBrokenPipe&) = delete;

 private:
  struct sigaction previous_ {};
};

}  // namespace

std::string LpPrinter::print(std::string_view bytes) {
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) return printerError(std::strerror(errno));
  const int readEnd = pipeFds[0], writeEnd = pipeFds[1];

  // No shell: the program is found on PATH and run with the lines on its
  // standard input. Its output must not scribble on the screen, and it gets
  // no controlling terminal to prompt on.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, readEnd, STDIN_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults, noneBlocked;
  sigemptyset(&defaults);
  for (int signal : {SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&defaults, signal);
  sigemptyset(&noneBlocked);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setsigmask(&attributes, &noneBlocked);
  posix_spawnattr_setflags(&attributes,
                           POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSID);

  IgnoreBrokenPipe ignoreBrokenPipe;
  char program[] = "lp";
  char* argv[] = {program, nullptr};
  pid_t child = -1;
  const int spawnError = posix_spawnp(&child, program, &actions, &attributes, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  ::close(readEnd);
  if (spawnError != 0) {
    ::close(writeEnd);
    return printerError(spawnError == ENOENT ? "lp not found" : std::strerror(spawnError));
  }

  int writeError = 0;
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(writeEnd, bytes.data() + written, bytes.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      writeError = errno;
      break;
    }
    written += static_cast<std::size_t>(n);
  }
  ::close(writeEnd);

  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return printerError(std::strerror(errno));
  }
  if (WIFSIGNALED(status)) {
    return printerError("lp ended by signal " + std::to_string(WTERMSIG(status)));
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
    // 127 is how a spawn reports a program it could not run.
    if (WEXITSTATUS(status) == 127) return printerError("lp not found");
    return printerError("lp exit status " + std::to_string(WEXITSTATUS(status)));
  }
  if (writeError != 0) return printerError("lp did not take the lines: " + std::string(std::strerror(writeError)));
  return "";
}

}  // namespace duemark
