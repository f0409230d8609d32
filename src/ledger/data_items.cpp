#include "ledger/data_items.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "console/decimal_digits.h"
#include "console/number_format.h"
#include "ledger/plain_record.h"

namespace duemark {

namespace {
bool isLineEndByte(char ch) { return ch == '\r' || ch == '\n'; }

// The end of the 128-byte block that holds the byte at `offset`.
std::uint64_t blockEnd(std::uint64_t offset) { return (offset / kFileBlock + 1) * kFileBlock; }

// Seven significant digits do not hold every float: the few just above
// 1E+28 and 1E-38 are written "1E+28" or "1E-38", which reads back as the
// float just below the power of ten, written "9.999999E+27". Such a value is
// taken as its written form reads back, so that a save and a load give the
// same table. Only values written with an exponent can be off.
float asReadBack(float value) {
  const float magnitude = std::fabs(value);
  if (magnitude == 0 || (magnitude >= 1e-7f && magnitude < 1e7f)) return value;
  const std::string written = numberText(value);
  const float again = parseNumber(written);
  return numberText(again) == written ? value : again;
}

}  // namespace

std::size_t SkippedBytes::drop(char* data, std::size_t size) {
  const std::uint64_t from = at_;
  at_ += size;
  // Most blocks hold none: two memchr passes are far quicker than a byte loop.
  if (fillerEnd_ <= from && std::memchr(data, '\0', size) == nullptr &&
      std::memchr(data, kEndOfFileMark, size) == nullptr) {
    if (size > 0) lineStart_ = isLineEndByte(data[size - 1]);
    return size;
  }
  char* kept = data;
  for (std::size_t i = 0; i < size;) {
    if (from + i < fillerEnd_) {
      i = static_cast<std::size_t>(std::min<std::uint64_t>(size, fillerEnd_ - from));
      continue;
    }
    const char ch = data[i];
    if (ch == kEndOfFileMark && lineStart_) fillerEnd_ = blockEnd(from + i);
    if (ch != '\0' && ch != kEndOfFileMark) {
      *kept++ = ch;
      lineStart_ = isLineEndByte(ch);
    }
    ++i;
  }
  return static_cast<std::size_t>(kept - data);
}

DataFileReader::DataFileReader(std::string_view bytes, Prepared) : bytes_(bytes) { findLinesEnd(); }

std::size_t endOfLines(std::string_view bytes) {
  const std::size_t last = bytes.find_last_of("\r\n");
  return last == std::string_view::npos ? 0 : last + 1;
}

void DataFileReader::findLinesEnd() { linesEnd_ = endOfLines(bytes_); }

void DataFileReader::skipSpaces() {
  std::size_t at = pos_;
  while (at < bytes_.size() && bytes_[at] == ' ') ++at;
  pos_ = at;
}

void DataFileReader::takeItemEnd() {
  skipSpaces();
  if (atEnd()) {
    lineEnded_ = true;
    return;
  }
  char ch = peek();
  if (ch == ',') {
    ++pos_;
  } else if (ch == '\r') {
    ++pos_;
    if (!atEnd() && peek() == '\n') ++pos_;
    lineEnded_ = true;
  } else if (ch == '\n') {
    ++pos_;
    lineEnded_ = true;
  }
}

bool DataFileReader::beginItem() {
  lineEnded_ = false;
  skipSpaces();
  if (!atEnd()) return true;
  lineEnded_ = true;  // the file ended before the item started
  return false;
}

std::optional<std::string_view> DataFileReader::readTextView() {
  if (!beginItem()) return std::nullopt;
  // An item keeps at most 255 characters; the rest of a longer one is passed
  // over up to its end, so that the fields after it keep their places.
  if (peek() == '"') return readQuotedView();

  std::size_t end = pos_;
  while (end < bytes_.size() && bytes_[end] != ',' && !isLineEndByte(bytes_[end])) ++end;
  const std::string_view item = bytes_.substr(pos_, std::min(end - pos_, kMaxTextItem));
  pos_ = end;
  takeItemEnd();

  std::size_t first = item.find_first_not_of(" \t");
  if (first == std::string_view::npos) return std::string_view{};
  std::size_t last = item.find_last_not_of(' ');
  return item.substr(first, last - first + 1);
}

// A quote closes on its own line. A quote on a later line closes it only
// where the writer could have put it: after a name of at most 255 bytes
// (one with a line end in it), and before the comma. Else the quote is
// unclosed and the item ends with its line, so that a stray quote costs no
// more than the bill on its own line. Inside a name that closes, two
// quotes are one, as the writer doubles them.
std::string_view DataFileReader::readQuotedView() {
  const std::size_t open = pos_;
  std::size_t at = open + 1, doubled = 0;
  // Past a pair of quotes at `at`, if one is there.
  const auto pastPair = [&] {
    if (at + 1 >= bytes_.size() || bytes_[at + 1] != '"') return false;
    at += 2;
    ++doubled;
    return true;
  };
  while (at < bytes_.size() && !isLineEndByte(bytes_[at])) {
    if (bytes_[at] != '"') {
      ++at;
    } else if (!pastPair()) {
      break;  // the closing quote
    }
  }
  if (at < bytes_.size() && bytes_[at] == '"') {
    pos_ = at + 1;
    takeItemEnd();
    return nameBetween(open, at, doubled);
  }
  const std::size_t lineEnd = at;
  if (at < bytes_.size()) {
    // The name's bytes so far, a pair counted once; a closing quote after
    // the 255th is out of reach.
    std::size_t length = at - open - 1 - doubled;
    bool inReach = true;
    while (at < bytes_.size()) {
      if (bytes_[at] != '"') {
        ++at;
      } else if (!pastPair()) {
        break;
      }
      if (++length > kMaxTextItem) {
        inReach = false;
        break;
      }
    }
    if (inReach && at >= bytes_.size()) {
      lookedAtEnd_ = true;  // a quote may follow
    } else if (inReach) {   // at a quote
      const std::size_t after = bytes_.find_first_not_of(' ', at + 1);
      if (after == std::string_view::npos) {
        lookedAtEnd_ = true;  // a comma may follow
      } else if (bytes_[after] == ',') {
        pos_ = at + 1;
        takeItemEnd();
        return nameBetween(open, at, doubled);
      }
    }
  }
  pos_ = lineEnd;
  takeItemEnd();
  return bytes_.substr(open + 1, std::min(lineEnd - open - 1, kMaxTextItem));
}

std::string_view DataFileReader::nameBetween(std::size_t open, std::size_t close,
                                             std::size_t doubled) {
  const std::string_view quoted = bytes_.substr(open + 1, close - open - 1);
  if (doubled == 0) return quoted.substr(0, kMaxTextItem);
  unquoted_.clear();
  for (std::size_t i = 0; i < quoted.size(); ++i) {
    unquoted_ += quoted[i];
    if (quoted[i] == '"') ++i;  // the second of the pair
  }
  return std::string_view(unquoted_).substr(0, kMaxTextItem);
}

std::optional<float> DataFileReader::readNumberItem() {
  if (!beginItem()) return std::nullopt;
  // Scanned with a local index: through pos_, every byte read could alias
  // it, so it would be stored and reloaded at each byte.
  const std::size_t start = pos_;
  std::size_t end = start;
  while (end < bytes_.size() && bytes_[end] != ' ' && bytes_[end] != ',' &&
         !isLineEndByte(bytes_[end]))
    ++end;
  pos_ = end;
  float value = asReadBack(parseNumber(bytes_.substr(start, end - start)));
  takeItemEnd();
  return value;
}

bool readPlainRecord(std::string_view bytes, std::size_t linesEnd, std::size_t& pos,
                     DataFileReader::Record& record) {
  // Bytes that end a plain name: those the item reader would end it at,
  // trim, or read as a quoted name.
  static constexpr auto kEndsName = [] {
    std::array<bool, 256> ends{};
    for (const unsigned char ch : {',', ' ', '\t', '"', '\r', '\n'}) ends[ch] = true;
    return ends;
  }();
  // A run of digits added to `whole`. Most of a line's numbers, and the
  // parts of an amount either side of its point, have one or two digits:
  // the first two are read together and any more a byte a step, fewer
  // steps than a byte loop takes. (The choice between one and two worked
  // out as arithmetic instead lengthens the chain of steps that each wait
  // for the last, which costs more than the branch.) The byte after a
  // digit is always there: the line's end follows.
  const auto addDigits = [](const char*& at, std::uint32_t& whole) {
    const auto first = static_cast<unsigned>(at[0] - '0');
    if (first >= 10) return;
    const auto second = static_cast<unsigned>(at[1] - '0');
    const bool two = second < 10;
    whole = whole * (two ? 100 : 10) + (two ? first * 10 + second : first);
    at += two ? 2 : 1;
    while (isDigit(*at)) whole = whole * 10 + static_cast<std::uint32_t>(*at++ - '0');
  };
  // A line taken ends at a CR or LF, so none lies past the last of them.
  // That one stops every scan below, which therefore need not look for the
  // end of the bytes: only the name's 255 and the byte after a CR do.
  if (pos >= linesEnd) return false;
  const char* const first = bytes.data() + pos;
  const char* const end = bytes.data() + bytes.size();
  const char* at = first;
  for (const char* const limit = first + std::min(kMaxTextItem, linesEnd - pos);
       at != limit && !kEndsName[static_cast<unsigned char>(*at)];)
    ++at;
  if (at == first || *at != ',') return false;
  record.name = std::string_view(first, static_cast<std::size_t>(at - first));
  ++at;
  for (int field = 0; field < 4; ++field) {
    while (*at == ' ') ++at;
    // What parseNumber reads in its own quick way, and asReadBack keeps as
    // it is: up to seven digits with at most one point, not the point alone.
    const char* const start = at;
    std::uint32_t whole = 0;  // wraps in a run too long to be taken
    addDigits(at, whole);
    const char* point = nullptr;
    if (*at == '.') {
      point = ++at;
      addDigits(at, whole);
    }
    const std::ptrdiff_t length = at - start;
    if (length == 0 || length > 7 || (point != nullptr && length == 1)) return false;
    if (point == nullptr) {
      record.numbers[field] = static_cast<float>(whole);
      if (field > 0) record.wholeDate[field - 1] = whole;
    } else {
      record.numbers[field] = static_cast<float>(whole) / kPowersOfTen[at - point];
      if (field > 0) record.wholeDate[0] = 0;  // the floats tell the date
    }
    // Blanks, then the comma or, after the fourth, the line end: any other
    // byte, such as a second point, leaves the line to the item reader.
    // The blank, comma and blank a save writes between two numbers are
    // taken at once, as the blank, CR and LF after the last.
    if (field < 3 && at[0] == ' ' && at[1] == ',' && at[2] == ' ') {
      at += 3;
      continue;
    }
    if (field == 3 && at[0] == ' ' && at[1] == '\r' && end - at > 2 && at[2] == '\n') {
      at += 3;
      break;
    }
    while (*at == ' ') ++at;
    if (field < 3) {
      if (*at != ',') return false;
      ++at;
    } else if (*at == '\r') {
      // Without the byte after the CR, a LF may still follow it.
      if (++at == end) return false;
      if (*at == '\n') ++at;
    } else if (*at == '\n') {
      ++at;
    } else {
      return false;
    }
  }
  pos = static_cast<std::size_t>(at - bytes.data());
  return true;
}

bool DataFileReader::readRecord(Record& record) {
  if (readPlainRecord(bytes_, linesEnd_, pos_, record)) {
    lineEnded_ = true;
    return true;
  }
  if (skipBlankLine()) return false;
  record = Record{readTextView().value_or(std::string_view{})};
  for (float& field : record.numbers) {
    if (lineEnded()) break;
    field = readNumberItem().value_or(0.0f);
  }
  if (!lineEnded()) skipRestOfLine();
  return true;
}

bool DataFileReader::skipBlankLine() {
  std::size_t at = pos_;
  while (at < bytes_.size() && (bytes_[at] == ' ' || bytes_[at] == '\t')) ++at;
  if (at < bytes_.size() && !isLineEndByte(bytes_[at])) return false;
  pos_ = at;
  skipRestOfLine();
  return true;
}

void DataFileReader::skipRestOfLine() {
  while (!atEnd()) {
    char ch = peek();
    ++pos_;
    if (ch == '\r') {
      if (!atEnd() && peek() == '\n') ++pos_;
      break;
    }
    if (ch == '\n') break;
  }
  lineEnded_ = true;
}

std::string_view dataFileEnd(std::uint64_t linesSize) {
  static constexpr char kEnd[kFileBlock] = {kEndOfFileMark};
  return {kEnd, static_cast<std::size_t>(kFileBlock - linesSize % kFileBlock)};
}

}  // namespace duemark
