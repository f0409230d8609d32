#pragma once
// What the files beside the data file share: their paths, why one cannot
// be used, and writing a whole text.

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "ports/result.h"

namespace duemark {

// Why a file cannot be used, beside the errno values.
inline constexpr int kForeignLink = -1;  // a link the protected-symlink rule does not follow
inline constexpr int kNotRegular = -2;   // a FIFO, a socket or a device node

std::string reason(int error);
// "CANNOT SAVE <name>: <reason>"
Result cannotSave(const char* name, int error);
// 0 for a regular file, the only kind that is read or replaced.
int kindError(mode_t mode);
std::string joinPath(const std::string& directory, const std::string& name);
std::string directoryOf(const std::string& path);

// Writes all of `bytes` to `fd` with `writeSome` (write(2), or a test's),
// again after EINTR; 0, or the errno of the failure (ENOSPC for a write
// that took nothing).
using WriteSome = std::function<ssize_t(int, const char*, std::size_t)>;
int writeFully(int fd, std::string_view bytes, const WriteSome& writeSome);

}  // namespace duemark
