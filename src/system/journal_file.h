#pragma once
// "DUEMARK.SYNC" beside the data file: what a sync is about to pay, written
// and flushed before the record of payments is added to and removed once
// the data file is replaced, so that a sync stopped between the two files
// is finished by the next. Only a regular file is read; a symbolic link of
// that name is never followed.

#include <string>
#include <string_view>

#include "ports/data_store.h"
#include "ports/result.h"

namespace duemark {

inline constexpr const char* kJournalFileName = "DUEMARK.SYNC";

class JournalFile {
 public:
  // `directory`: FileStore::lockDirectory(), the one the lock covers.
  explicit JournalFile(std::string directory);
  FileRead read();
  // The whole of `bytes` in the file and on disk, the directory flushed.
  Result write(std::string_view bytes);
  // Gone from the directory, and the directory flushed.
  Result remove();

 private:
  std::string directory_;
  std::string path_;
};

}  // namespace duemark
