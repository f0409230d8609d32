#pragma once
// A report's text, or a new data file's, written into a buffer of fixed
// size that goes to a sink whenever less than a bill's room is left: a
// report writes several pieces a bill, and a string would check its room
// and call out for each. A large text never sits in memory whole.

#include <charconv>
#include <cstring>
#include <memory>
#include <string_view>

#include "ports/text_sink.h"

namespace duemark {

class ReportText {
 public:
  // The most one bill may write between two calls of makeRoom.
  static constexpr std::size_t kBillRoom = 4096;

  explicit ReportText(const TextSink& write) : write_(write), data_(new char[kSize]) {}
  ReportText& operator<<(std::string_view text) {
    // An empty view may hold no address, which memcpy must not be given.
    if (text.empty()) return *this;
    std::memcpy(at_, text.data(), text.size());
    at_ += text.size();
    return *this;
  }
  // A literal's length is known here, so its copy needs no call.
  template <std::size_t N>
  ReportText& operator<<(const char (&literal)[N]) {
    std::memcpy(at_, literal, N - 1);
    at_ += N - 1;
    return *this;
  }
  ReportText& operator<<(char ch) {
    *at_++ = ch;
    return *this;
  }
  ReportText& operator<<(int number) {
    at_ = std::to_chars(at_, at_ + 16, number).ptr;
    return *this;
  }
  // Where the next bytes go, up to kBillRoom of them, for a writer that
  // puts them there itself; wrote() moves past them.
  char* room() { return at_; }
  void wrote(char* end) { at_ = end; }
  // The bytes written so far, those handed on included.
  std::size_t size() const { return handedOn_ + static_cast<std::size_t>(at_ - data_.get()); }
  const char* mark() const { return at_; }
  // Takes back what was written since `mark`, which is the text's.
  void cutTo(const char* mark) { at_ = data_.get() + (mark - data_.get()); }
  // Hands the text on when a bill might not fit; false once the sink refused.
  bool makeRoom() { return static_cast<std::size_t>(at_ - data_.get()) < kPiece || flush(); }
  bool flush() {
    const bool written =
        write_(std::string_view(data_.get(), static_cast<std::size_t>(at_ - data_.get())));
    handedOn_ += static_cast<std::size_t>(at_ - data_.get());
    at_ = data_.get();
    return written;
  }

 private:
  // Written to a pipe, fewer and larger pieces cost less.
  static constexpr std::size_t kPiece = 1 << 18;
  static constexpr std::size_t kSize = kPiece + kBillRoom;
  const TextSink& write_;
  std::unique_ptr<char[]> data_;
  char* at_ = data_.get();
  std::size_t handedOn_ = 0;
};

}  // namespace duemark
