#pragma once
// "DUEMARK.PAID" in the directory the data file is saved into: appended to
// and flushed before the data file is replaced, so that a crash leaves
// every paid bill in it or still unpaid in the data file. Only a regular
// file is read or added to; a symbolic link of that name is refused.

#include <cstddef>
#include <string>

#include "ports/payment_store.h"

namespace duemark {

class PaymentFile : public PaymentStore {
 public:
  // `directory`: FileStore::lockDirectory(), the one the lock covers.
  explicit PaymentFile(std::string directory);
  FileRead read() override;
  Result append(std::string_view header, std::string_view lines) override;

 protected:
  // One write(2) of the lines; a test overrides it to fail.
  virtual ssize_t writeSome(int fd, const char* data, std::size_t size);

 private:
  std::string directory_;
  std::string path_;
};

}  // namespace duemark
