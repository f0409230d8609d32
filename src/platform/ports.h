#pragma once
// The data file and the printer as the program sees them, so that tests can
// hand it fakes.

#include <string>
#include <string_view>

namespace duemark {

inline constexpr const char* kDataFileName = "DUEMARK.DTA";

struct FileRead {
  enum class Status { Ok, Missing, Error } status = Status::Missing;
  std::string bytes;
  std::string error;  // a clear message when Error
};

class DataStore {
 public:
  virtual ~DataStore() = default;
  virtual FileRead read() = 0;
  // Replaces the file whole (old or new, never a mix). "" on success, else a
  // short message that fits row 24.
  virtual std::string replace(std::string_view bytes) = 0;
};

class PrintSpooler {
 public:
  virtual ~PrintSpooler() = default;
  // "" on success, else a short message that fits row 24.
  virtual std::string print(std::string_view bytes) = 0;
};

}  // namespace duemark
