#pragma once
// Byte-level reading and writing of the data file's items: zero bytes are
// skipped; a Ctrl-Z at the start of a line closes its 128-byte block (the
// rest of the block is filler and never read), one elsewhere is skipped;
// text items end at a comma or CR (or run between double quotes, two of
// them inside being one) and keep at most 255 characters, number items end
// at a space, comma or CR.
//
// A line feed that does not follow a carriage return also ends an item and
// its line, so files edited with Unix line ends read the same bills.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ports/byte_source.h"

namespace duemark {

inline constexpr char kEndOfFileMark = 26;  // Ctrl-Z
inline constexpr std::size_t kFileBlock = 128;
inline constexpr std::size_t kMaxTextItem = 255;
// Skipped where a file starts with it, as some editors write it.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Drops the bytes the data skips from a file's bytes handed over in order:
// zero bytes, a Ctrl-Z inside a line (a hand edit's), and a Ctrl-Z at the
// start of a line with the rest of its 128-byte block. The writer ends the
// last line before its Ctrl-Z, and the block after it may hold what an
// earlier, longer save left there; a file that goes on past that block
// (two files joined with cat) is read on from there.
class SkippedBytes {
 public:
  // `offset`: where in the file the first byte handed over lies.
  explicit SkippedBytes(std::uint64_t offset = 0) : at_(offset) {}
  // Drops them from the next `size` bytes at `data`; the count left.
  std::size_t drop(char* data, std::size_t size);

 private:
  std::uint64_t at_;             // the file offset of the next byte
  std::uint64_t fillerEnd_ = 0;  // the end of the block the last closing Ctrl-Z began
  bool lineStart_ = true;        // the last byte kept ended a line, or none was kept
};

class DataFileReader {
 public:
  // Reads `bytes` in place: they must outlive the reader.
  explicit DataFileReader(std::string_view bytes);
  explicit DataFileReader(std::string&& bytes);  // keeps them
  // Bytes with the skipped ones already dropped (a loader's block); read
  // in place.
  struct Prepared {};
  DataFileReader(std::string_view bytes, Prepared);
  // Not copied: its view may point into its own kept_.
  DataFileReader(const DataFileReader&) = delete;
  DataFileReader& operator=(const DataFileReader&) = delete;
  // True when no byte is left to read.
  bool atEndOfFile() const { return atEnd(); }
  // The next text item, nullopt when the file ends before an item starts:
  // a view of the reader's bytes (valid while they are), or, for a quoted
  // name with doubled quotes, of the reader's own copy (valid until the
  // next read).
  std::optional<std::string_view> readTextView();
  std::optional<float> readNumberItem();

  // True when the last item read took a line end (CR, CR LF or LF) or the
  // file ended after it: the record on that line has no more fields.
  bool lineEnded() const { return lineEnded_; }
  // Passes over the rest of the current line and its line end.
  void skipRestOfLine();
  // One record is one line: the name, then up to four numbers. Fields the
  // line lacks read as 0; fields beyond the fifth are passed over, so a
  // hand-edited line never shifts the records after it. A line of nothing
  // but blanks holds no record: false, with the line passed over.
  struct Record {
    std::string_view name;  // a view, as readTextView gives it
    float numbers[4] = {};
    // The month, day and year as the whole numbers the quick way read them
    // with no point, so that the due day needs no floats; all 0 otherwise.
    std::uint32_t wholeDate[3] = {};
  };
  bool readRecord(Record& record);
  // How many of the bytes have been read.
  std::size_t position() const { return pos_; }
  // True once a read has looked at the end of the bytes, so that what it
  // read may go on in, or be read otherwise with, bytes that follow them.
  bool lookedAtEnd() const { return lookedAtEnd_ || atEnd(); }

 private:
  // Drops the bytes skipped, copying only where they lie before the end.
  void start(std::string_view bytes);
  void findLinesEnd();
  bool atEnd() const { return pos_ >= bytes_.size(); }
  char peek() const { return bytes_[pos_]; }
  void skipSpaces();
  // Skips the spaces before an item; false when the file ends first.
  bool beginItem();
  // Passes over spaces, then takes the comma or line end that closes an
  // item; any other byte is left to start the next item.
  void takeItemEnd();
  std::string_view readQuotedView();
  // The name between the quotes at `open` and `close`, `doubled` pairs of
  // quotes in it made single (in unquoted_), cut to 255 bytes.
  std::string_view nameBetween(std::size_t open, std::size_t close, std::size_t doubled);
  // At the start of a line: passes over it and its line end when it holds
  // nothing but blanks (spaces, tabs), and says so; such a line is no bill.
  bool skipBlankLine();

  // The data: the caller's bytes unless bytes before their end had to be
  // dropped, then those of kept_.
  std::string_view bytes_;
  std::string kept_;
  std::string unquoted_;  // the last name read that had doubled quotes
  std::size_t pos_ = 0;
  std::size_t linesEnd_ = 0;  // just past the last CR or LF, 0 without one
  bool lineEnded_ = false;
  bool lookedAtEnd_ = false;  // beyond pos_, to see where a quote closes
};

// What closes a data file whose lines (each ended by CR LF) take
// `linesSize` bytes: one Ctrl-Z, and zero filler up to a multiple of 128
// bytes.
std::string_view dataFileEnd(std::uint64_t linesSize);

}  // namespace duemark
