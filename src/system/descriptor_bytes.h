#pragma once
// An open file read with pread(2), for a reader that takes it a block at a
// time rather than holding it whole.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>

#include "ports/byte_source.h"

namespace duemark {

// It keeps why a read failed, and stops at the data file's size limit.
class DescriptorBytes : public ByteSource {
 public:
  DescriptorBytes(int fd, off_t size) : fd_(fd), size_(static_cast<std::uint64_t>(size)) {}
  std::uint64_t sizeWhenOpened() const override { return size_; }
  std::ptrdiff_t readAt(std::uint64_t offset, char* to, std::size_t count) override;
  int error = 0;      // errno of the read that failed
  off_t grownTo = 0;  // the size it reached past the limit

 private:
  int fd_;
  std::uint64_t size_;
};

}  // namespace duemark
