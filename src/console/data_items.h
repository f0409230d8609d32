#pragma once
// Byte-level reading and writing of the data file's items: a Ctrl-Z ends the
// file when only filler follows it (else it is skipped), zero bytes are
// skipped, text items end at a comma or CR (or run between double quotes)
// and keep at most 255 characters, number items end at a space, comma or CR.
//
// A line feed that does not follow a carriage return also ends an item and
// its line, so files edited with Unix line ends read the same bills.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace duemark {

inline constexpr char kEndOfFileMark = 26;  // Ctrl-Z
inline constexpr std::size_t kFileBlock = 128;
inline constexpr std::size_t kMaxTextItem = 255;

// A data file's bytes, read where they lie rather than all held at once.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Up to `count` bytes from `offset` on into `to`: how many were read, 0
  // at the end, -1 when the read failed (the source keeps why).
  virtual std::ptrdiff_t readAt(std::uint64_t offset, char* to, std::size_t count) = 0;
};

// Bytes already in memory as a ByteSource.
class ByteView : public ByteSource {
 public:
  explicit ByteView(std::string_view bytes) : bytes_(bytes) {}
  std::ptrdiff_t readAt(std::uint64_t offset, char* to, std::size_t count) override;

 private:
  std::string_view bytes_;
};

// Where the data ends, found from a file's bytes handed over in order a
// block at a time: at the Ctrl-Z after which only filler follows (zero
// bytes, blanks, tabs, line ends or more Ctrl-Zs), else at the file's end.
// It also counts the line ends before that point, so that a loader knows
// the most rows the data can hold.
class DataExtent {
 public:
  void add(std::string_view block);
  std::uint64_t end() const { return closing_ != kNone ? closing_ : seen_; }
  // CR LF, CR and LF each count one: no more rows than this and one.
  std::uint64_t lineEnds() const {
    return linesToData_ + (closing_ != kNone ? linesToClosing_ : linesAfterData_);
  }

 private:
  static constexpr std::uint64_t kNone = ~std::uint64_t{0};
  std::uint64_t seen_ = 0;
  std::uint64_t closing_ = kNone;    // the first Ctrl-Z after the last data byte
  std::uint64_t linesToData_ = 0;    // line ends up to the last data byte
  std::uint64_t linesAfterData_ = 0;   // in the filler after it
  std::uint64_t linesToClosing_ = 0;   // in that filler up to its first Ctrl-Z
};

// Removes the bytes the data skips wherever they stand (zero bytes, and the
// Ctrl-Zs before its end) from `size` bytes at `data`; the count left.
std::size_t dropSkippedBytes(char* data, std::size_t size);

class DataFileReader {
 public:
  // Reads `bytes` in place: they must outlive the reader.
  explicit DataFileReader(std::string_view bytes);
  explicit DataFileReader(std::string&& bytes);  // keeps them
  // Bytes already cut where the data ends, with the skipped bytes dropped
  // (a loader's block); read in place.
  struct Prepared {};
  DataFileReader(std::string_view bytes, Prepared);
  // Not copied: its view may point into its own kept_.
  DataFileReader(const DataFileReader&) = delete;
  DataFileReader& operator=(const DataFileReader&) = delete;
  // True when the next byte is Ctrl-Z or there is none.
  bool atEndOfFile() const;
  // nullopt when the file ends before an item starts.
  std::optional<std::string> readTextItem();
  // The same item as a view of the reader's bytes (valid while they are).
  std::optional<std::string_view> readTextView();
  std::optional<float> readNumberItem();

  // True when the last item read took a line end (CR, CR LF or LF) or the
  // file ended after it: the record on that line has no more fields.
  bool lineEnded() const { return lineEnded_; }
  // Passes over the rest of the current line and its line end.
  void skipRestOfLine();

  // The common line, "NAME, 495.95 , 12 , 8 , 2026 " and its line end, read
  // in one pass: a name without blanks, quotes, commas or line ends, then
  // four plain numbers of up to seven digits and a point. The same as the
  // text item and the four number items give, which read any other line:
  // for that one it returns false and reads nothing.
  struct PlainRecord {
    std::string_view name;
    float numbers[4];
  };
  bool readPlainRecord(PlainRecord& record);
  // How many of the bytes have been read: all of them once the reader has
  // looked at the end, so an item or line read up to here may go on in
  // bytes that follow.
  std::size_t position() const { return pos_; }

 private:
  // Cuts the data at the closing Ctrl-Z and drops the bytes skipped.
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

  // The data, cut at the closing Ctrl-Z; the caller's bytes unless zero
  // bytes or other Ctrl-Zs had to be dropped, then those of kept_.
  std::string_view bytes_;
  std::string kept_;
  std::size_t pos_ = 0;
  std::size_t linesEnd_ = 0;  // just past the last CR or LF, 0 without one
  bool lineEnded_ = false;
};

// The bytes of a data file whose lines (each ended by CR LF) are `lines`:
// the lines, one Ctrl-Z, and zero filler up to a multiple of 128 bytes.
std::string closeDataFile(std::string lines);

}  // namespace duemark
