#pragma once
// Bytes written as hex digits, where a text shows a byte it cannot hold:
// lower case for the terminal, the shell, JSON and digests, upper case
// where the receiving format asks for it; and such digits read back.

#include <string>

#include "console/decimal_digits.h"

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

// The value of a hex digit of either case; -1 for any other byte.
inline int hexValue(char ch) {
  if (isDigit(ch)) return ch - '0';
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  return -1;
}

}  // namespace duemark
