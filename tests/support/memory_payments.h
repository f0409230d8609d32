#pragma once
// A record of payments held in memory, that can be made to fail.

#include <optional>
#include <string>
#include <string_view>

#include "ports/payment_store.h"

namespace duemark::test {

class MemoryPayments : public PaymentStore {
 public:
  FileRead read() override { return {{}, bytes.empty(), bytes}; }
  Result append(std::string_view header, std::string_view lines) override {
    ++appendCalls;
    if (!failWith.empty()) return Result::failure(failWith);
    before = bytes;
    if (bytes.empty()) bytes = header;
    bytes += lines;
    return {};
  }
  Result takeBack() override {
    ++takeBackCalls;
    if (!before) return {};
    bytes = *before;
    before.reset();
    return {};
  }
  void keep() override {
    ++keepCalls;
    before.reset();
  }
  std::string bytes;
  std::optional<std::string> before;  // what the last append found
  std::string failWith;               // set to make the next appends fail
  int appendCalls = 0;
  int takeBackCalls = 0;
  int keepCalls = 0;
};

}  // namespace duemark::test
