#pragma once
// The data file as the program sees it, so that tests can hand it a fake.

#include <functional>
#include <string>
#include <string_view>

#include "ports/byte_source.h"

namespace duemark {

inline constexpr const char* kDataFileName = "DUEMARK.DTA";

struct FileRead {
  enum class Status { Ok, Missing, Error } status = Status::Missing;
  std::string bytes;
  std::string error;  // a clear message when Error
};

struct SaveResult {
  // Changed: another program changed, replaced, created or deleted the file
  // since it was read, and nothing was written.
  enum class Status { Saved, Changed, Failed } status = Status::Saved;
  // A short text that fits row 24: why nothing was saved, or a note on a
  // save that went through all the same; "" for a clean save.
  std::string message;
};

class DataStore {
 public:
  virtual ~DataStore() = default;
  virtual FileRead read() = 0;
  // The same file handed to `load` while it is open, to be read where it
  // lies a block at a time; the result is read()'s without the bytes, and
  // an Error when a read made by `load` failed. A store that holds its
  // bytes in memory hands them over as they are.
  virtual FileRead readWith(const std::function<void(ByteSource&)>& load) {
    FileRead file = read();
    if (file.status == FileRead::Status::Ok) {
      ByteView bytes(file.bytes);
      load(bytes);
    }
    file.bytes.clear();
    return file;
  }
  // Replaces the file whole (old or new, never a mix). A file that changed
  // since read() is left alone unless `overwriteChanged`.
  virtual SaveResult replace(std::string_view bytes, bool overwriteChanged = false) = 0;
};

}  // namespace duemark
