#pragma once
// The data file and the printer as the program sees them, so that tests can
// hand it fakes.

#include <functional>
#include <string>
#include <string_view>

#include "console/data_items.h"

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

class PrintSpooler {
 public:
  virtual ~PrintSpooler() = default;
  // "" on success, else a short message that fits row 24. `breakPressed`
  // (when set) is asked at the start and whenever a key arrives while the
  // print waits; it keeps the keys for later and says whether the break key
  // was among them, which stops the print at once.
  virtual std::string print(std::string_view bytes, const std::function<bool()>& breakPressed) = 0;
};

}  // namespace duemark
