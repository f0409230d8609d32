#pragma once
// The record of payments beside the data file, as the program sees it, so
// that tests can hand it a fake.

#include <functional>
#include <string_view>

#include "ports/data_store.h"
#include "ports/result.h"

namespace duemark {

inline constexpr const char* kPaymentFileName = "DUEMARK.PAID";

class PaymentStore {
 public:
  virtual ~PaymentStore() = default;
  // The whole record; missing when there is none yet.
  virtual FileRead read() = 0;
  // The same record handed to `load` while it is open, to be read a block
  // at a time; read()'s result without the bytes, a failure when a read
  // made by `load` failed.
  virtual FileRead readWith(const std::function<void(ByteSource&)>& load) {
    return handedOver(read(), load);
  }
  // Adds `lines` at the end of the record and flushes them to disk before
  // it returns, `header` first when the record is new or empty. What it
  // held stays as it was; a failure says why, and leaves nothing of the
  // lines behind.
  virtual Result append(std::string_view header, std::string_view lines) = 0;
  // Takes back what the last append added, right after it, for a save
  // that failed after it: the record is again as that append found it, on
  // disk. Ok when there is nothing (left) to take back.
  virtual Result takeBack() = 0;
  // The data file was replaced after the appends: their lines are the
  // record's for good, and nothing is left to take back.
  virtual void keep() = 0;
};

}  // namespace duemark
