#include "console/data_items.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <utility>

#include "console/number_format.h"

namespace duemark {

namespace {
bool isLineEndByte(char ch) { return ch == '\r' || ch == '\n'; }

// What may follow the Ctrl-Z that ends the data.
constexpr std::string_view kFiller{"\0\x1a \t\r\n", 6};

// CR LF, CR and LF each count one (a CR LF split between two calls counts
// two: the count is a bound, never short).
std::uint64_t lineEndsIn(std::string_view bytes) {
  if (bytes.empty()) return 0;
  const auto* at = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t last = bytes.size() - 1;
  std::uint64_t count = isLineEndByte(bytes.back());
  // Without branches and in runs with a narrow counter, so that the
  // compiler takes many bytes a step: this pass sees the whole file.
  for (std::size_t from = 0; from < last;) {
    const std::size_t to = std::min(last, from + 4096);
    std::uint32_t run = 0;
    for (std::size_t i = from; i < to; ++i)
      run += (at[i] == '\n') | ((at[i] == '\r') & (at[i + 1] != '\n'));
    count += run;
    from = to;
  }
  return count;
}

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

std::ptrdiff_t ByteView::readAt(std::uint64_t offset, char* to, std::size_t count) {
  if (offset >= bytes_.size()) return 0;
  return static_cast<std::ptrdiff_t>(bytes_.copy(to, count, static_cast<std::size_t>(offset)));
}

void DataExtent::add(std::string_view block) {
  // The data ends at the Ctrl-Z after which only filler follows. An earlier
  // Ctrl-Z, such as the end of the first of two files joined with cat, is
  // skipped like a zero byte; so is the filler it closed, once data follows.
  std::string_view filler = block;
  const std::size_t last = block.find_last_not_of(kFiller);
  if (last != std::string_view::npos) {
    linesToData_ += linesAfterData_ + lineEndsIn(block.substr(0, last + 1));
    linesAfterData_ = linesToClosing_ = 0;
    closing_ = kNone;
    filler = block.substr(last + 1);
  }
  if (closing_ == kNone) {
    const std::size_t mark = filler.find(kEndOfFileMark);
    if (mark != std::string_view::npos) {
      closing_ = seen_ + (block.size() - filler.size()) + mark;
      linesToClosing_ = linesAfterData_ + lineEndsIn(filler.substr(0, mark));
    }
  }
  linesAfterData_ += lineEndsIn(filler);
  seen_ += block.size();
}

std::size_t dropSkippedBytes(char* data, std::size_t size) {
  // Most blocks hold none: two memchr passes are far quicker than a byte loop.
  if (std::memchr(data, '\0', size) == nullptr &&
      std::memchr(data, kEndOfFileMark, size) == nullptr)
    return size;
  char* const end = data + size;
  const auto skipped = [](char ch) { return ch == '\0' || ch == kEndOfFileMark; };
  return static_cast<std::size_t>(std::remove_if(data, end, skipped) - data);
}

DataFileReader::DataFileReader(std::string_view bytes) { start(bytes); }

DataFileReader::DataFileReader(std::string_view bytes, Prepared) : bytes_(bytes) { findLinesEnd(); }

DataFileReader::DataFileReader(std::string&& bytes) : kept_(std::move(bytes)) { start(kept_); }

void DataFileReader::start(std::string_view bytes) {
  DataExtent extent;
  extent.add(bytes);
  bytes_ = bytes.substr(0, static_cast<std::size_t>(extent.end()));
  findLinesEnd();
  // Read in place; only a file holding bytes to skip is copied without them.
  if (bytes_.find('\0') == std::string_view::npos &&
      bytes_.find(kEndOfFileMark) == std::string_view::npos)
    return;
  std::string kept(bytes_);
  kept.resize(dropSkippedBytes(kept.data(), kept.size()));
  kept_ = std::move(kept);
  bytes_ = kept_;
  findLinesEnd();
}

void DataFileReader::findLinesEnd() {
  const std::size_t last = bytes_.find_last_of("\r\n");
  linesEnd_ = last == std::string_view::npos ? 0 : last + 1;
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

bool DataFileReader::readPlainRecord(PlainRecord& record) {
  // Bytes that end a plain name: those the item reader would end it at,
  // trim, or read as a quoted name.
  static constexpr auto kEndsName = [] {
    std::array<bool, 256> ends{};
    for (const unsigned char ch : {',', ' ', '\t', '"', '\r', '\n'}) ends[ch] = true;
    return ends;
  }();
  const auto isDigit = [](char ch) { return static_cast<unsigned>(ch - '0') < 10; };
  // A line taken ends at a CR or LF, so none lies past the last of them.
  // That one stops every scan below, which therefore need not look for the
  // end of the bytes: only the name's 255 and the byte after a CR do.
  if (pos_ >= linesEnd_) return false;
  const char* const first = bytes_.data() + pos_;
  const char* const end = bytes_.data() + bytes_.size();
  const char* at = first;
  for (const char* const limit = first + std::min(kMaxTextItem, linesEnd_ - pos_);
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
    while (isDigit(*at)) whole = whole * 10 + static_cast<std::uint32_t>(*at++ - '0');
    const char* point = nullptr;
    if (*at == '.') {
      point = ++at;
      while (isDigit(*at)) whole = whole * 10 + static_cast<std::uint32_t>(*at++ - '0');
    }
    const std::ptrdiff_t length = at - start;
    if (length == 0 || length > 7 || (point != nullptr && length == 1)) return false;
    static constexpr float kDivisors[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f};
    record.numbers[field] =
        static_cast<float>(whole) / kDivisors[point == nullptr ? 0 : at - point];
    // Blanks, then the comma or, after the fourth, the line end: any other
    // byte, such as a second point, leaves the line to the item reader.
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
  pos_ = static_cast<std::size_t>(at - bytes_.data());
  lineEnded_ = true;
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

std::string closeDataFile(std::string lines) {
  lines += kEndOfFileMark;
  std::size_t blocks = (lines.size() + kFileBlock - 1) / kFileBlock;
  lines.resize(blocks * kFileBlock, '\0');
  return lines;
}

}  // namespace duemark
