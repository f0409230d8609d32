/*
 * Reads blocks at given offsets, leaving the descriptor's own position alone, and turns growth
 * past the limit into a failure.
 */
#include "system/descriptor_bytes.h"

#include <unistd.h>

#include <cerrno>

#include "system/file_store.h"

namespace duemark {

std::ptrdiff_t DescriptorBytes::readAt(std::uint64_t offset, char* to, std::size_t count) {
  for (;;) {
    const ssize_t n = ::pread(fd_, to, count, static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = errno;
      return -1;
    }
    // It may be growing while it is read.
    const std::uint64_t reached = offset + static_cast<std::uint64_t>(n);
    if (reached > static_cast<std::uint64_t>(kDataFileLimit)) {
      // `error` stays 0 here, so the caller tells growth from a failed read by `grownTo`.
      grownTo = static_cast<off_t>(reached);
      return -1;
    }
    return n;
  }
}

}  // namespace duemark
