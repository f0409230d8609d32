#pragma once
// Bytes written as hex digits, where a text shows a byte it cannot hold:
// lower case for the terminal, the shell, JSON and digests, upper case
// where the receiving format asks for it.

#include <string>

namespace duemark {

enum class HexCase { kLower, kUpper };

// The digit of `value` (0 to 15).
inline char hexDigit(unsigned value, HexCase letters = HexCase::kLower) {
  return (letters == HexCase::kUpper ? "0123456789ABCDEF" : "0123456789abcdef")[value & 15];
}

// The byte's two digits, high first.
inline void appendHexByte(std::string& out, unsigned char byte, HexCase letters = HexCase::kLower) {
  out += hexDigit(byte >> 4, letters);
  out += hexDigit(byte & 15, letters);
}

}  // namespace duemark
