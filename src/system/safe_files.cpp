/*
 * Turns a file's mode or an errno into one int code and that code into words for the user, joins
 * and splits paths, and pushes a whole text through a writer that may take only part of it.
 */
#include "system/safe_files.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace duemark {

std::string reason(int error) {
  // The two codes of our own are negative and must be caught before strerror, which knows only
  // errno values.
  if (error == kForeignLink) return "another user's link in a shared directory";
  if (error == kNotRegular) return "it is not a regular file";
  return std::strerror(error);
}

Result cannotSave(const char* name, int error) {
  return Result::failure(std::string("CANNOT SAVE ") + name + ": " + reason(error));
}

int kindError(mode_t mode) {
  if (S_ISREG(mode)) return 0;
  return S_ISDIR(mode) ? EISDIR : kNotRegular;
}

std::string joinPath(const std::string& directory, const std::string& name) {
  if (directory.empty()) return name;
  return directory.back() == '/' ? directory + name : directory + "/" + name;
}

std::string directoryOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  // "/a" gives "/", "/a/b" gives "/a"; a bare "a" gave "." above.
  return slash == 0 ? "/" : path.substr(0, slash);
}

int writeFully(int fd, std::string_view bytes, const WriteSome& writeSome) {
  while (!bytes.empty()) {
    const ssize_t n = writeSome(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    // Without this, a writer that keeps taking nothing would loop for ever.
    if (n == 0) return ENOSPC;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

}  // namespace duemark
