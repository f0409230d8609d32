#pragma once
// How a call that can fail says how it went, the one way throughout: it
// went through, or a whole message that says why not. Standard error takes
// the message as it is and the screen fits it to its row (console/
// text_console.h); the exit status a failure ends the run with is the
// choice of whoever ends it (system/failure.h).

#include <string>
#include <utility>

namespace duemark {

class [[nodiscard]] Result {
 public:
  Result() = default;  // it went through
  static Result failure(std::string message) {
    Result failed;
    failed.message_ = std::move(message);
    failed.failed_ = true;
    return failed;
  }
  bool ok() const { return !failed_; }
  const std::string& message() const { return message_; }  // "" when ok

 private:
  std::string message_;
  bool failed_ = false;
};

}  // namespace duemark
