#include "publish/resource_names.h"

namespace duemark {

namespace {

int hexValue(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  return -1;
}

bool isUnreserved(char ch) {
  return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') ||
         ch == '-' || ch == '.' || ch == '_' || ch == '~';
}

}  // namespace

std::string percentEncoded(std::string_view text) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string encoded;
  for (const char ch : text) {
    if (isUnreserved(ch) || ch == '@') {
      encoded += ch;
    } else {
      const auto code = static_cast<unsigned char>(ch);
      encoded += '%';
      encoded += kDigits[code >> 4];
      encoded += kDigits[code & 15];
    }
  }
  return encoded;
}

std::string percentDecoded(std::string_view text) {
  std::string decoded;
  for (std::size_t i = 0; i < text.size(); ++i) {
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
  if (name.size() <= kSuffix.size() + kOwn.size() || !name.ends_with(kSuffix)) return std::nullopt;
  const std::string_view uid = name.substr(0, name.size() - kSuffix.size());
  if (!uid.ends_with(kOwn)) return std::nullopt;
  return std::string(uid);
}

}  // namespace duemark
