#pragma once
// "DUEMARK.PAID.UNDO" beside the record: written and flushed before a save
// appends its first byte to the record, removed once the data file was
// replaced (or the lines taken back). Found at a start, it tells whether
// the interrupted save's rename ever happened: when the data file is still
// the one the save was to replace, the bills it paid are still unpaid, and
// the record is cut back to the length it had before the append.

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

namespace duemark {

inline constexpr const char* kSaveMarkerName = "DUEMARK.PAID.UNDO";

// A file as the kernel tells it apart from any other.
struct FileId {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const FileId&) const = default;
};

struct SaveMarker {
  FileId record;                   // the record the lines go to
  off_t recordSize = 0;            // its length before them
  bool recordCreated = false;      // the append made it: it goes again
  std::optional<FileId> dataFile;  // the file the save replaces; none: no data file yet
  bool operator==(const SaveMarker&) const = default;
};

// Two lines: "record DEVICE INODE SIZE old|new" and "data DEVICE INODE" (or
// "data none"), in decimal, each ended by LF.
std::string markerText(const SaveMarker& marker);
// The marker of `text`, or none when it is not exactly such a text (a
// marker cut short by a crash included).
std::optional<SaveMarker> readMarker(std::string_view text);

// Whether the data file found now is still the one the marked save was to
// replace (or still missing): its rename never happened.
bool renameNeverHappened(const SaveMarker& marker, const std::optional<FileId>& dataFileNow);

}  // namespace duemark
