#pragma once
// "DUEMARK.DTA" in a directory: read at start-up; replaced through a
// temporary file in the same directory, flushed and renamed over it.

#include <string>

#include "platform/ports.h"

namespace duemark {

class FileStore : public DataStore {
 public:
  explicit FileStore(std::string directory = ".");
  FileRead read() override;
  std::string replace(std::string_view bytes) override;

 private:
  std::string directory_;
};

// An advisory lock on the directory, held for the whole run, so a second
// copy of the program cannot overwrite the first one's changes.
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
