#pragma once
// The data file as the program sees it, so that tests can hand it a fake.

#include <functional>
#include <string>
#include <string_view>

#include "ports/byte_source.h"
#include "ports/result.h"
#include "ports/text_sink.h"

namespace duemark {

inline constexpr const char* kDataFileName = "DUEMARK.DTA";

struct FileRead {
  Result result;         // a failure: there is a file and it cannot be read
  bool missing = false;  // no file yet, which holds no bills
  std::string bytes;
};

struct SaveResult {
  Result result;  // a failure: nothing was written, and why
  // The failure is that another program changed, replaced, created or
  // deleted the file since it was read.
  bool changed = false;
  // A save that went through all the same, with a caveat to say; "" for a
  // clean one.
  std::string note;
};

// A read's bytes handed to `load` as they are in memory (none when it
// failed or found no file); the read's result without them.
inline FileRead handedOver(FileRead file, const std::function<void(ByteSource&)>& load) {
  if (file.result.ok() && !file.missing) {
    ByteView bytes(file.bytes);
    load(bytes);
  }
  file.bytes.clear();
  return file;
}

class DataStore {
 public:
  virtual ~DataStore() = default;
  virtual FileRead read() = 0;
  // The same file handed to `load` while it is open, to be read where it
  // lies a block at a time; the result is read()'s without the bytes, and
  // a failure when a read made by `load` failed. A store that holds its
  // bytes in memory hands them over as they are.
  virtual FileRead readWith(const std::function<void(ByteSource&)>& load) {
    return handedOver(read(), load);
  }
  // The checks replace() makes before it writes anything: that the file
  // can be replaced, and, unless `overwriteChanged`, that nobody changed
  // it since read(). Ok, or the failure replace() would give.
  virtual SaveResult checkUnchanged(bool overwriteChanged = false) = 0;
  // Replaces the file whole (old or new, never a mix). A file that changed
  // since read(), or changes while the new one is written, is left alone
  // unless `overwriteChanged` (which covers only the change seen before).
  virtual SaveResult replace(std::string_view bytes, bool overwriteChanged = false) = 0;
  // The same with the new file's bytes handed by `write` to the sink it is
  // given, a piece at a time, so that they need not be in memory whole;
  // `write` returns false once the sink refused a piece. A store that
  // holds its bytes in memory takes them whole.
  using FileWriter = std::function<bool(const TextSink&)>;
  virtual SaveResult replaceWith(const FileWriter& write, bool overwriteChanged = false) {
    std::string bytes;
    write(appendingTo(bytes));
    return replace(bytes, overwriteChanged);
  }
};

}  // namespace duemark
