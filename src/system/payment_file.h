#pragma once
// "DUEMARK.PAID" in the directory the data file is saved into: appended to
// and flushed before the data file is replaced, so that a crash leaves
// every paid bill in it or still unpaid in the data file. Only a regular
// file is read or added to; a symbolic link of that name is refused.

#include <sys/types.h>

#include <cstddef>
#include <optional>
#include <string>

#include "ports/payment_store.h"
#include "system/file_store.h"

namespace duemark {

class PaymentFile : public PaymentStore {
 public:
  // Beside `dataFile`, in its lockDirectory(), the one the lock covers; a
  // new record takes the permissions of the file the data file is. The
  // store must outlive this.
  explicit PaymentFile(const FileStore& dataFile);
  // In `directory`, for a reader: a record it makes is this user's alone.
  explicit PaymentFile(std::string directory);
  FileRead read() override;
  FileRead readWith(const std::function<void(ByteSource&)>& load) override;
  // Beside a data file, a marker (save_marker.h) is on disk before the
  // first byte of the lines, and stays until keep() or takeBack().
  Result append(std::string_view header, std::string_view lines) override;
  Result takeBack() override;
  void keep() override;

  struct Recovery {
    Result result;          // a failure: the record could not be cut back
    bool tookBack = false;  // lines were taken back
  };
  // At a start, under the lock, before anything is read: the marker of a
  // save that never replaced the data file has the record cut back to
  // what it was before that save; any marker is removed once dealt with.
  // One that is damaged, or no longer fits the files, cuts nothing.
  Recovery recoverInterruptedSave();

 protected:
  // One write(2) of the lines; a test overrides it to fail.
  virtual ssize_t writeSome(int fd, const char* data, std::size_t size);

 private:
  // What an append found, to put the record back as it was.
  struct Found {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    bool created = false;  // there was no record: it goes again
    bool operator==(const Found&) const = default;
  };
  // Cuts the open record back to what `found` says, on disk; 0 or an errno.
  int cutBack(int fd, const Found& found) const;
  // Opens the record and cuts it back to `found` where it is still that
  // file and at least that long; `cut` tells whether bytes went.
  Result cutRecordBack(const Found& found, bool& cut) const;
  // Writes and flushes the marker of an append to `found`, its name
  // included; 0 or an errno.
  int writeMarker(const Found& found);
  void removeMarker();

  const FileStore* dataFile_ = nullptr;
  std::string directory_;
  std::string path_;
  std::string markerPath_;
  std::optional<Found> appended_;  // what the last append added to
  std::optional<Found> marked_;    // what this run's marker on disk holds
};

}  // namespace duemark
