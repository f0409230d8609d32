#pragma once
// Byte-level reading and writing of the data file's items: a Ctrl-Z ends the
// file when only filler follows it (else it is skipped), zero bytes are
// skipped, text items end at a comma or CR (or run between double quotes)
// and keep at most 255 characters, number items end at a space, comma or CR.
//
// A line feed that does not follow a carriage return also ends an item and
// its line, so files edited with Unix line ends read the same bills.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace duemark {

inline constexpr char kEndOfFileMark = 26;  // Ctrl-Z
inline constexpr std::size_t kFileBlock = 128;
inline constexpr std::size_t kMaxTextItem = 255;

class DataFileReader {
 public:
  // Reads `bytes` in place: they must outlive the reader.
  explicit DataFileReader(std::string_view bytes);
  explicit DataFileReader(std::string&& bytes);  // keeps them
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

 private:
  // Cuts the data at the closing Ctrl-Z and drops the bytes skipped.
  void start(std::string_view bytes);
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
  bool lineEnded_ = false;
};

// The bytes of a data file whose lines (each ended by CR LF) are `lines`:
// the lines, one Ctrl-Z, and zero filler up to a multiple of 128 bytes.
std::string closeDataFile(std::string lines);

}  // namespace duemark
