#pragma once
// Lines over a pipe or a socket between duemark and the publisher it runs:
// the one path between the program that holds the bills and the one that
// holds the network.

#include <optional>
#include <string>
#include <string_view>

namespace duemark {

class LineChannel {
 public:
  explicit LineChannel(int fd) : fd_(fd) {}
  // The whole of `line` (ended by "\n"), or false when the other side is gone.
  bool send(std::string_view line);
  // The next line without its "\n"; none at the end (or a read error, or a
  // line longer than any the publisher writes).
  std::optional<std::string> receive();

 private:
  int fd_;
  std::string buffer_;
  bool ended_ = false;
};

}  // namespace duemark
