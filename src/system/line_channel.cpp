#include "system/line_channel.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace duemark {

namespace {

// A tick's line holds a UID and a title, each under a kilobyte as sent.
constexpr std::size_t kLongestLine = 64 * 1024;

}  // namespace

bool LineChannel::send(std::string_view line) {
  while (!line.empty()) {
    // MSG_NOSIGNAL: a reader that is gone is a false, not a SIGPIPE.
    const ssize_t sent = ::send(fd_, line.data(), line.size(), MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return false;
    line.remove_prefix(static_cast<std::size_t>(sent));
  }
  return true;
}

std::optional<std::string> LineChannel::receive() {
  for (;;) {
    const std::size_t end = buffer_.find('\n');
    if (end != std::string::npos) {
      std::string line = buffer_.substr(0, end);
      buffer_.erase(0, end + 1);
      return line;
    }
    if (ended_ || buffer_.size() > kLongestLine) return std::nullopt;
    char piece[4096];
    const ssize_t got = ::read(fd_, piece, sizeof piece);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      ended_ = true;
      continue;
    }
    buffer_.append(piece, static_cast<std::size_t>(got));
  }
}

}  // namespace duemark
