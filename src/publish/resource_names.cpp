/*
 * Converts between raw text and its percent-encoded form byte by byte, and tells from a decoded
 * name whether it has the shape of a published resource.
 */
#include "publish/resource_names.h"

#include "console/decimal_digits.h"
#include "console/hex_digits.h"

namespace duemark {

namespace {

bool isUnreserved(char ch) {
  return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || isDigit(ch) || ch == '-' ||
         ch == '.' || ch == '_' || ch == '~';
}

}  // namespace

std::string percentEncoded(std::string_view text) {
  std::string encoded;
  for (const char ch : text) {
    if (isUnreserved(ch) || ch == '@') {
      encoded += ch;
    } else {
      encoded += '%';
      appendHexByte(encoded, static_cast<unsigned char>(ch), HexCase::kUpper);
    }
  }
  return encoded;
}

std::string percentDecoded(std::string_view text) {
  std::string decoded;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Two characters must follow the "%": "%4" at the end stays as it is, while "%40" gives 4 * 16
    // + 0 = 64, "@".
    if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
        hexValue(text[i + 2]) >= 0) {
      decoded += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
      i += 2;
    } else {
      decoded += text[i];
    }
  }
  return decoded;
}

std::optional<std::string> publishedUid(std::string_view name) {
  constexpr std::string_view kSuffix = ".ics", kOwn = "@duemark";
  // The two endings take 4 + 8 = 12 characters, so "@duemark.ics", with nothing before the "@", is
  // refused.
  if (name.size() <= kSuffix.size() + kOwn.size() || !name.ends_with(kSuffix)) return std::nullopt;
  const std::string_view uid = name.substr(0, name.size() - kSuffix.size());
  if (!uid.ends_with(kOwn)) return std::nullopt;
  return std::string(uid);
}

}  // namespace duemark
