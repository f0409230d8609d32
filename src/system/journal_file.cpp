/*
 * Reads, rewrites and unlinks one journal in a given directory, each failure coming back as a
 * Result that names it. Both read and write check the kind by fstat on the open descriptor, so the
 * file tested is the one used. Success from write or remove means the directory was fsynced too.
 */
#include "system/journal_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "system/descriptor.h"
#include "system/file_store.h"
#include "system/safe_files.h"

namespace duemark {

namespace {

// O_NOFOLLOW makes a link fail with ELOOP, which failure() reports as kNotRegular; O_NONBLOCK
// keeps a FIFO from stalling open() before kindError() can refuse it.
constexpr int kOpenFlags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW;

Result failure(const char* what, int error) {
  return Result::failure(std::string("cannot ") + what + " " + kJournalFileName + ": " +
                         reason(error == ELOOP ? kNotRegular : error));
}

int syncDirectory(const std::string& directory) {
  Descriptor folder(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.get() < 0) return errno;
  return ::fsync(folder.get()) == 0 ? 0 : errno;
}

}  // namespace

// path_ is built from the member directory_, not the moved-from parameter, so directory_ must stay
// declared first.
JournalFile::JournalFile(std::string directory)
    : directory_(std::move(directory)), path_(joinPath(directory_, kJournalFileName)) {}

FileRead JournalFile::read() {
  FileRead result;
  Descriptor file(::open(path_.c_str(), O_RDONLY | kOpenFlags));
  if (file.get() < 0) {
    // ENOENT alone is no failure: missing is set and bytes stays empty.
    result.missing = errno == ENOENT;
    if (!result.missing) result.result = failure("read", errno);
    return result;
  }
  struct stat info {};
  if (fstat(file.get(), &info) != 0) {
    result.result = failure("read", errno);
    return result;
  }
  if (const int error = kindError(info.st_mode); error != 0 || info.st_size > kDataFileLimit) {
    result.result = failure("read", error != 0 ? error : EFBIG);
    return result;
  }
  char piece[65536];
  for (;;) {
    const ssize_t got = ::read(file.get(), piece, sizeof piece);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      result.result = failure("read", errno);
      return result;
    }
    if (got == 0) break;
    result.bytes.append(piece, static_cast<std::size_t>(got));
  }
  return result;
}

Result JournalFile::write(std::string_view bytes) {
  Descriptor file(::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | kOpenFlags, 0600));
  if (file.get() < 0) return failure("write", errno);
  struct stat info {};
  if (fstat(file.get(), &info) != 0) return failure("write", errno);
  if (const int error = kindError(info.st_mode); error != 0) return failure("write", error);
  if (const int error = writeFully(file.get(), bytes, ::write); error != 0)
    return failure("write", error);
  // Contents first, then the directory, which carries the name when O_CREAT has just made it.
  if (::fsync(file.get()) != 0) return failure("write", errno);
  if (const int error = syncDirectory(directory_); error != 0) return failure("write", error);
  return {};
}

Result JournalFile::remove() {
  // An absent file counts as removed, yet the directory is still flushed, since an earlier unlink
  // may not have reached the disk.
  if (::unlink(path_.c_str()) != 0 && errno != ENOENT) return failure("remove", errno);
  if (const int error = syncDirectory(directory_); error != 0) return failure("remove", error);
  return {};
}

}  // namespace duemark
