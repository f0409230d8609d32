/*
 * Writes and parses the marker text, and decides from a parsed marker whether a save's rename took
 * place. readMarker splits the text into words, converts the numbers with a range check, then
 * compares the input with what markerText makes of the result. The two must change together, or
 * readMarker refuses what markerText writes.
 */
#include "system/save_marker.h"

#include <charconv>
#include <limits>
#include <vector>

namespace duemark {

namespace {

std::string id(const FileId& file) {
  return std::to_string(file.device) + " " + std::to_string(file.inode);
}

// A decimal that fits `T`, or none.
template <typename T>
std::optional<T> number(std::string_view digits) {
  // An empty word, a sign or trailing characters fail the parse; a value above T's maximum is
  // refused, not wrapped by the cast.
  unsigned long long value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc() || end != digits.data() + digits.size() ||
      value > static_cast<unsigned long long>(std::numeric_limits<T>::max())) {
    return std::nullopt;
  }
  return static_cast<T>(value);
}

std::optional<FileId> fileId(std::string_view device, std::string_view inode) {
  const auto d = number<dev_t>(device);
  const auto i = number<ino_t>(inode);
  if (!d || !i) return std::nullopt;
  return FileId{*d, *i};
}

}  // namespace

std::string markerText(const SaveMarker& marker) {
  return "record " + id(marker.record) + " " + std::to_string(marker.recordSize) +
         (marker.recordCreated ? " new" : " old") + "\ndata " +
         (marker.dataFile ? id(*marker.dataFile) : "none") + "\n";
}

std::optional<SaveMarker> readMarker(std::string_view text) {
  std::vector<std::string_view> words;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find_first_of(" \n", at), text.size());
    words.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  // "record 8 12 340 old", then "data none" makes seven words; "data 8 15" makes eight.
  if ((words.size() != 7 && words.size() != 8) || words[0] != "record" || words[5] != "data")
    return std::nullopt;
  SaveMarker marker;
  const auto record = fileId(words[1], words[2]);
  const auto size = number<off_t>(words[3]);
  if (!record || !size || (words[4] != "old" && words[4] != "new")) return std::nullopt;
  marker.record = *record;
  marker.recordSize = *size;
  marker.recordCreated = words[4] == "new";
  if (words.size() == 8) {
    marker.dataFile = fileId(words[6], words[7]);
    if (!marker.dataFile) return std::nullopt;
  } else if (words[6] != "none") {
    return std::nullopt;
  }
  // Only the text this program writes: the separators and the ends of
  // the lines included, so that one cut short is not taken for another.
  if (markerText(marker) != text) return std::nullopt;
  return marker;
}

bool renameNeverHappened(const SaveMarker& marker, const std::optional<FileId>& dataFileNow) {
  // Two empty optionals compare equal; an empty one never equals a set one.
  return marker.dataFile == dataFileNow;
}

}  // namespace duemark
