#pragma once
// A data file's bytes as the loader reads them, so that the real file and a
// test's bytes in memory are one thing to it.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace duemark {

// A data file's bytes, read where they lie rather than all held at once.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Up to `count` bytes from `offset` on into `to`: how many were read, 0
  // at the end, -1 when the read failed (the source keeps why).
  virtual std::ptrdiff_t readAt(std::uint64_t offset, char* to, std::size_t count) = 0;
  // How many bytes it held when opened, so that a loader can make room for
  // its rows at once; 0 when not known. The reads decide where it ends.
  virtual std::uint64_t sizeWhenOpened() const { return 0; }
};

// Bytes already in memory as a ByteSource.
class ByteView : public ByteSource {
 public:
  explicit ByteView(std::string_view bytes) : bytes_(bytes) {}
  std::ptrdiff_t readAt(std::uint64_t offset, char* to, std::size_t count) override {
    if (offset >= bytes_.size()) return 0;
    return static_cast<std::ptrdiff_t>(bytes_.copy(to, count, static_cast<std::size_t>(offset)));
  }
  std::uint64_t sizeWhenOpened() const override { return bytes_.size(); }

 private:
  std::string_view bytes_;
};

}  // namespace duemark
