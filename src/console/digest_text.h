#pragma once
// A short digest of a text (FNV-1a, 64 bits, as 16 hex digits): enough to
// tell one of the program's own texts from another, never a secret.

#include <cstdint>
#include <string>
#include <string_view>

#include "console/hex_digits.h"

namespace duemark {

// The digest of the pieces added, in turn, as of their text joined.
class TextDigest {
 public:
  void add(std::string_view text) {
    for (const char ch : text) hash_ = (hash_ ^ static_cast<unsigned char>(ch)) * 0x100000001b3u;
  }
  std::string text() const {
    std::string digest(16, '0');
    std::uint64_t hash = hash_;
    for (int i = 15; i >= 0; --i, hash >>= 4)
      digest[static_cast<std::size_t>(i)] = hexDigit(hash & 15);
    return digest;
  }

 private:
  std::uint64_t hash_ = 0xcbf29ce484222325u;
};

inline std::string digestText(std::string_view text) {
  TextDigest digest;
  digest.add(text);
  return digest.text();
}

}  // namespace duemark
