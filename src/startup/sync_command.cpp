/*
 * Runs a sync as a conversation with a child process over a socket pair. The child sends tick
 * lines and then "listed"; the ticks are paid and saved here, and only then does "go" with the
 * number paid let the child carry on. Without "go" the socket is just closed, so a failed save
 * never releases the second half. Both sides' outcomes are merged into one exit status, the higher
 * one winning.
 */
#include "startup/sync_command.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

#include "reports/data_reading.h"
#include "reports/task_ticks.h"
#include "startup/locked_start.h"
#include "startup/publish_launch.h"
#include "startup/sync_payments.h"
#include "system/descriptor.h"
#include "system/failure.h"
#include "system/line_channel.h"

namespace duemark {

namespace {

// The child's end of the socket, as the publisher is told.
constexpr int kChannelFd = 3;

struct Publisher {
  pid_t pid = -1;
  Descriptor channel;
};

// The publisher started on the other end of a socket, which it sees as
// kChannelFd; it ends with this program, whatever ends it.
Result startPublisher(const std::vector<std::string>& arguments, const std::string& program,
                      Publisher& publisher) {
  int ends[2];
  // Close-on-exec on both ends keeps the child from carrying our end through execv; only the copy
  // at kChannelFd is meant to survive.
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
    return Result::failure(std::string("cannot make a socket: ") + std::strerror(errno));
  Descriptor ours(ends[0]), theirs(ends[1]);
  std::vector<char*> pointers;
  std::vector<std::string> copies = arguments;
  for (std::string& argument : copies) pointers.push_back(argument.data());
  pointers.push_back(nullptr);
  // Taken before the fork, so that the child can compare it with its parent afterwards.
  const pid_t parent = ::getpid();
  // Text still buffered at the fork would exist in both processes and could be printed twice.
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0)
    return Result::failure(std::string("cannot start the publisher: ") + std::strerror(errno));
  if (pid == 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // A parent that died before prctl took effect sends no signal any more; the changed parent id
    // gives that away.
    if (::getppid() != parent) ::_exit(kExitError);
    // dup2 clears close-on-exec, but leaves a descriptor that is already
    // kChannelFd as it was.
    if (theirs.get() == kChannelFd ? ::fcntl(kChannelFd, F_SETFD, 0) < 0
                                   : ::dup2(theirs.get(), kChannelFd) < 0)
      ::_exit(kExitError);
    ::execv(program.c_str(), pointers.data());
    const std::string message =
        "duemark: cannot run the publisher " + program + ": " + std::strerror(errno) + "\n";
    [[maybe_unused]] const ssize_t said = ::write(STDERR_FILENO, message.data(), message.size());
    ::_exit(kExitError);
  }
  publisher.pid = pid;
  // `theirs` closes in this process on return, so the child holds the only other end and its exit
  // ends our reading.
  publisher.channel = std::move(ours);
  return {};
}

// The publisher's exit status; a signal that ended it is said.
int waitPublisher(Publisher& publisher) {
  // Closed before the wait: a child still reading from the socket gets end of file, where
  // otherwise each side could wait for the other.
  publisher.channel.reset();
  int status = 0;
  while (::waitpid(publisher.pid, &status, 0) < 0) {
    if (errno != EINTR)
      return fail(kExitRefused,
                  std::string("cannot wait for the publisher: ") + std::strerror(errno));
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return fail(kExitRefused,
              std::string("the publisher was ended by SIG") + sigabbrev_np(WTERMSIG(status)));
}

}  // namespace

int runSyncCommand(const std::string& url, const std::string& caFile, int remindDays,
                   const std::string& startDirectory) {
  std::string program;
  if (const Result found = findPublisher(program); !found.ok())
    return fail(kExitError, found.message());
  LockedRun run;
  if (!startLockedRun(run)) return kExitRefused;
  // Read before the child is started, so an unreadable record ends the run with no request made.
  PaymentRecord record;
  if (const Result read = readPaymentRecord(run.payments, record); !read.ok())
    return fail(kExitRefused, read.message() + "; nothing was synced");

  Publisher publisher;
  if (const Result started =
          startPublisher(publisherArguments(url, caFile, remindDays, startDirectory, kChannelFd),
                         program, publisher);
      !started.ok())
    return fail(kExitError, started.message());
  LineChannel channel(publisher.channel.get());
  std::vector<TaskTick> ticks;
  bool listed = false;
  // Ends at "listed", or with `listed` still false when the channel gives no further line.
  while (const std::optional<std::string> line = channel.receive()) {
    if (*line == "listed") {
      listed = true;
      break;
    }
    if (std::optional<TaskTick> tick = readTickLine(*line)) ticks.push_back(std::move(*tick));
  }
  // The publisher said why it stopped, and touched nothing.
  if (!listed) return std::max(waitPublisher(publisher), kExitRefused);

  // Stays ok when no bill was paid, since payTicks saves only if there is something to save.
  Result saved;
  const TicksTaken taken = payTicks(run, ticks, record, saved);
  for (const std::string& conflict : taken.conflicts) say(conflict);
  if (!saved.ok()) {
    say(saved.message() + "; the ticked bills are not paid yet and the list is left as it is: " +
        "the next sync tries again");
    // The child's own status is dropped here, as the failed save already decides the result.
    waitPublisher(publisher);
    return kExitRefused;
  }
  if (!channel.send("go " + std::to_string(taken.paid) + "\n"))
    return std::max(waitPublisher(publisher), kExitRefused);
  const int status = waitPublisher(publisher);
  // A clean child with one conflict gives max(0, 1) = 1; a child that returned 2 keeps its 2.
  return std::max(status, taken.conflicts.empty() ? 0 : kExitRefused);
}

}  // namespace duemark
