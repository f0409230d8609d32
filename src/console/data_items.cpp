#include "console/data_items.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "console/number_format.h"

namespace duemark {

namespace {
bool isLineEndByte(char ch) { return ch == '\r' || ch == '\n'; }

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

DataFileReader::DataFileReader(std::string_view bytes) { start(bytes); }

DataFileReader::DataFileReader(std::string&& bytes) : kept_(std::move(bytes)) { start(kept_); }

void DataFileReader::start(std::string_view bytes) {
  // The data ends at the Ctrl-Z after which only filler follows: zero bytes,
  // blanks, line ends or more Ctrl-Zs. An earlier Ctrl-Z, such as the end of
  // the first of two files joined with cat, is skipped like a zero byte.
  static constexpr std::string_view kFiller{"\0\x1a \t\r\n", 6};
  const std::size_t lastData = bytes.find_last_not_of(kFiller);
  const std::size_t end =
      bytes.find(kEndOfFileMark, lastData == std::string_view::npos ? 0 : lastData + 1);
  bytes_ = bytes.substr(0, std::min(end, bytes.size()));
  // Read in place; only a file holding bytes to skip is copied without them.
  if (bytes_.find('\0') == std::string_view::npos &&
      bytes_.find(kEndOfFileMark) == std::string_view::npos)
    return;
  std::string kept;
  kept.reserve(bytes_.size());
  for (const char ch : bytes_)
    if (ch != '\0' && ch != kEndOfFileMark) kept += ch;
  kept_ = std::move(kept);
  bytes_ = kept_;
}

bool DataFileReader::atEndOfFile() const { return atEnd(); }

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

std::optional<std::string> DataFileReader::readTextItem() {
  const std::optional<std::string_view> item = readTextView();
  if (!item) return std::nullopt;
  return std::string(*item);
}

std::optional<std::string_view> DataFileReader::readTextView() {
  if (!beginItem()) return std::nullopt;
  // An item keeps at most 255 characters; the rest of a longer one is passed
  // over up to its end, so that the fields after it keep their places.
  if (peek() == '"') {
    std::size_t close = bytes_.find('"', pos_ + 1);
    if (close == std::string_view::npos) {
      // An unclosed quote runs to the end of the file.
      const std::string_view item = bytes_.substr(pos_ + 1, kMaxTextItem);
      pos_ = bytes_.size();
      lineEnded_ = true;
      return item;
    }
    const std::string_view item = bytes_.substr(pos_ + 1, std::min(close - pos_ - 1, kMaxTextItem));
    pos_ = close + 1;
    takeItemEnd();
    return item;
  }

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

std::string closeDataFile(std::string lines) {
  lines += kEndOfFileMark;
  std::size_t blocks = (lines.size() + kFileBlock - 1) / kFileBlock;
  lines.resize(blocks * kFileBlock, '\0');
  return lines;
}

}  // namespace duemark
