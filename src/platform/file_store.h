#pragma once
// "DUEMARK.DTA" in a directory: read at start-up; replaced through a
// temporary file in the same directory, flushed and renamed over it.

#include <sys/types.h>

#include <cstddef>
#include <string>

#include "platform/ports.h"

namespace duemark {

class FileStore : public DataStore {
 public:
  explicit FileStore(std::string directory = ".");
  FileRead read() override;
  std::string replace(std::string_view bytes) override;

 protected:
  // One write(2) of the temporary file; a test overrides it to fail.
  virtual ssize_t writeSome(int fd, const char* data, std::size_t size);

 private:
  std::string directory_;
};

// An advisory lock on the directory, held for the whole run, so a second
// copy of the program cannot overwrite the first one's changes. It is taken
// on the directory itself, so it outlives the rename of the data file, and
// the kernel drops it at every exit.
class DirectoryLock {
 public:
  explicit DirectoryLock(const std::string& directory = ".");
  ~DirectoryLock();
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;
  bool held() const { return fd_ >= 0; }
  const std::string& error() const { return error_; }

 private:
  int fd_ = -1;
  std::string error_;
};

}  // namespace duemark
