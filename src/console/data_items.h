#pragma once
// Byte-level reading and writing of the data file's items: Ctrl-Z ends the
// file, zero bytes are skipped, text items end at a comma or CR (or run
// between double quotes), number items end at a space, comma or CR.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace duemark {

inline constexpr char kEndOfFileMark = 26;  // Ctrl-Z
inline constexpr std::size_t kFileBlock = 128;

class DataFileReader {
 public:
  explicit DataFileReader(std::string_view bytes);
  // True when the next byte is Ctrl-Z or there is none.
  bool atEndOfFile() const;
  // nullopt when the file ends before an item starts.
  std::optional<std::string> readTextItem();
  std::optional<float> readNumberItem();

 private:
  std::string bytes_;  // zero bytes dropped, cut at the first Ctrl-Z
  std::size_t pos_ = 0;
};

// The bytes of a data file whose lines (each ended by CR LF) are `lines`:
// the lines, one Ctrl-Z, and zero filler up to a multiple of 128 bytes.
std::string closeDataFile(std::string lines);

}  // namespace duemark
