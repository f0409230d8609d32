/*
 * Sends text straight to the standard output descriptor, and can enlarge the pipe behind it.
 */
#include "system/standard_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace duemark {

Result writeAll(std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(STDOUT_FILENO, text.data(), text.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return Result::failure(std::string("cannot write to standard output: ") +
                             std::strerror(errno));
    }
    // A write may take only part of the text; the loop sends the rest.
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return {};
}

void widenPipe() {
  // Anything but a pipe is left alone.
  struct stat out {};
  if (fstat(STDOUT_FILENO, &out) == 0 && S_ISFIFO(out.st_mode))
    fcntl(STDOUT_FILENO, F_SETPIPE_SZ, 1 << 20);
}

}  // namespace duemark
