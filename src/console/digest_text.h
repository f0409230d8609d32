#pragma once
// A short digest of a text (FNV-1a, 64 bits, as 16 hex digits): enough to
// tell one of the program's own texts from another, never a secret.

#include <cstdint>
#include <string>
#include <string_view>

#include "console/hex_digits.h"

namespace duemark {

inline std::string digestText(std::string_view text) {
  std::uint64_t hash = 0xcbf29ce484222325u;
  for (const char ch : text) hash = (hash ^ static_cast<unsigned char>(ch)) * 0x100000001b3u;
  std::string digest(16, '0');
  for (int i = 15; i >= 0; --i, hash >>= 4)
    digest[static_cast<std::size_t>(i)] = hexDigit(hash & 15);
  return digest;
}

}  // namespace duemark
