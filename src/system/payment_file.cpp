#include "system/payment_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

#include "system/descriptor.h"
#include "system/descriptor_bytes.h"
#include "system/file_store.h"
#include "system/safe_files.h"
#include "system/save_marker.h"

namespace duemark {

namespace {

// O_NOFOLLOW: a link is refused, never followed unchecked; O_NONBLOCK: a
// FIFO put there blocks nothing (it is refused as no regular file).
constexpr int kOpenFlags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW;

// 0 when `fd` is a regular file, with its status in `info`.
int regularFile(int fd, struct stat& info) {
  if (fstat(fd, &info) != 0) return errno;
  return kindError(info.st_mode);
}

int openError(int error) { return error == ELOOP ? kNotRegular : error; }

// Flushes the names in `directory`; one that cannot be synced (EINVAL) has
// them already. 0 or an errno.
int syncDirectory(const std::string& directory) {
  Descriptor folder(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.get() < 0 || (fsync(folder.get()) != 0 && errno != EINVAL)) return errno;
  return 0;
}

// Far more than a marker holds: a longer file is no marker.
constexpr std::size_t kMarkerLimit = 256;

// The marker file's text, "" when it cannot be read.
std::string readMarkerFile(const std::string& path) {
  Descriptor file(::open(path.c_str(), O_RDONLY | kOpenFlags));
  struct stat info {};
  if (file.get() < 0 || regularFile(file.get(), info) != 0) return {};
  std::string text(kMarkerLimit + 1, '\0');
  std::size_t got = 0;
  while (got < text.size()) {
    const ssize_t n = ::read(file.get(), text.data() + got, text.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return {};
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  text.resize(got);
  return text;
}

}  // namespace

PaymentFile::PaymentFile(const FileStore& dataFile) : PaymentFile(dataFile.lockDirectory()) {
  dataFile_ = &dataFile;
}

PaymentFile::PaymentFile(std::string directory)
    : directory_(std::move(directory)),
      path_(joinPath(directory_, kPaymentFileName)),
      markerPath_(joinPath(directory_, kSaveMarkerName)) {}

ssize_t PaymentFile::writeSome(int fd, const char* data, std::size_t size) {
  return ::write(fd, data, size);
}

FileRead PaymentFile::read() {
  std::string bytes;
  FileRead result = readWith([&bytes](ByteSource& file) {
    bytes.resize(static_cast<std::size_t>(file.sizeWhenOpened()));
    std::size_t got = 0;
    for (std::ptrdiff_t n = 1; n > 0 && got < bytes.size(); got += static_cast<std::size_t>(n))
      if ((n = file.readAt(got, bytes.data() + got, bytes.size() - got)) < 0) return;
    bytes.resize(got);  // cut short meanwhile
  });
  if (result.result.ok()) result.bytes = std::move(bytes);
  return result;
}

FileRead PaymentFile::readWith(const std::function<void(ByteSource&)>& load) {
  FileRead result;
  auto fail = [&](int error) {
    result.result =
        Result::failure("cannot read " + std::string(kPaymentFileName) + ": " + reason(error));
    return result;
  };
  Descriptor file(::open(path_.c_str(), O_RDONLY | kOpenFlags));
  if (file.get() < 0) {
    result.missing = errno == ENOENT;  // nothing paid yet
    return result.missing ? result : fail(openError(errno));
  }
  struct stat info {};
  if (const int error = regularFile(file.get(), info); error != 0) return fail(error);
  if (info.st_size > kDataFileLimit) return fail(EFBIG);
  DescriptorBytes bytes(file.get(), info.st_size);
  load(bytes);
  if (bytes.grownTo > 0) return fail(EFBIG);
  if (bytes.error != 0) return fail(bytes.error);
  return result;
}

Result PaymentFile::append(std::string_view header, std::string_view lines) {
  appended_.reset();
  // Made with the permissions of the file the data file is, where there is
  // one: the payments say as much as the bills. The umask applies.
  const mode_t mode = dataFile_ == nullptr ? 0600 : dataFile_->permissions().value_or(0644) & 0666;
  bool created = false;
  // Read and write: its last byte tells whether its last line was ended.
  Descriptor file(::open(path_.c_str(), O_RDWR | O_APPEND | kOpenFlags));
  if (file.get() < 0 && errno == ENOENT) {
    file.reset(::open(path_.c_str(), O_RDWR | O_APPEND | O_CREAT | O_EXCL | kOpenFlags, mode));
    created = file.get() >= 0;
  }
  if (file.get() < 0) return cannotSave(kPaymentFileName, openError(errno));
  struct stat info {};
  if (const int error = regularFile(file.get(), info); error != 0)
    return cannotSave(kPaymentFileName, error);
  const Found found{info.st_dev, info.st_ino, info.st_size, created};
  // Only a save replaces the data file after the lines, and only it can
  // be interrupted between the two. A marker this run still holds (its
  // lines could not be taken back) names the earlier, shorter length.
  if (dataFile_ != nullptr && !marked_) {
    if (const int error = writeMarker(found); error != 0) {
      (void)cutBack(file.get(), found);  // a record made for the lines goes again
      return cannotSave(kSaveMarkerName, error);
    }
  }

  std::string text;
  if (info.st_size == 0) {
    text = header;
  } else {
    // A line cut short (a hand edit without a last line end) is closed, so
    // that the first new line starts a line of its own.
    char last = 0;
    if (::pread(file.get(), &last, 1, info.st_size - 1) != 1)
      return cannotSave(kPaymentFileName, errno == 0 ? EIO : errno);
    if (last != '\n' && last != '\r') text = "\r\n";
  }
  text += lines;
  const auto write = [this](int fd, const char* bytes, std::size_t size) {
    return writeSome(fd, bytes, size);
  };
  int error = writeFully(file.get(), text, write);
  if (error == 0 && fsync(file.get()) != 0) error = errno;
  if (error != 0) {
    // Nothing of the lines stays behind: one cut short would read as
    // another payment, and the next save writes them all again.
    if (cutBack(file.get(), found) == 0 && marked_ == found) removeMarker();
    return cannotSave(kPaymentFileName, error);
  }
  appended_ = found;
  if (::close(file.release()) != 0) error = errno;
  if (error == 0 && created) {
    // The new name reaches the disk with its directory, before the data
    // file leaves the bills out. A file system that cannot sync one
    // (EINVAL) has it already.
    error = syncDirectory(directory_);
  }
  if (error != 0) {
    (void)takeBack();
    return cannotSave(kPaymentFileName, error);
  }
  return {};
}

int PaymentFile::cutBack(int fd, const Found& found) const {
  if (::ftruncate(fd, found.size) != 0 || fsync(fd) != 0) return errno;
  if (found.created && ::unlink(path_.c_str()) != 0) return errno;
  return 0;
}

Result PaymentFile::cutRecordBack(const Found& found, bool& cut) const {
  cut = false;
  Descriptor file(::open(path_.c_str(), O_RDWR | kOpenFlags));
  if (file.get() < 0 && errno == ENOENT) return {};  // gone, and the lines with it
  if (file.get() < 0) return cannotSave(kPaymentFileName, openError(errno));
  struct stat info {};
  if (fstat(file.get(), &info) != 0) return cannotSave(kPaymentFileName, errno);
  // A record put in its place since, or cut shorter, by another program
  // does not hold the lines, and is not cut (nor made longer).
  if (!S_ISREG(info.st_mode) || info.st_dev != found.device || info.st_ino != found.inode ||
      info.st_size < found.size) {
    return {};
  }
  if (const int error = cutBack(file.get(), found); error != 0)
    return cannotSave(kPaymentFileName, error);
  cut = info.st_size > found.size;
  return {};
}

Result PaymentFile::takeBack() {
  if (!appended_) return {};
  const Found found = *appended_;
  appended_.reset();
  bool cut = false;
  Result result = cutRecordBack(found, cut);
  // The record is as the marker says it was: nothing is left to undo.
  if (result.ok() && marked_ == found) removeMarker();
  return result;
}

void PaymentFile::keep() {
  appended_.reset();
  if (marked_) removeMarker();
}

int PaymentFile::writeMarker(const Found& found) {
  SaveMarker marker{{found.device, found.inode}, found.size, found.created, {}};
  if (const int error = dataFile_->currentFile(marker.dataFile); error != 0) return error;
  // A new file each time, so that nothing is written through another name
  // of an old one.
  if (::unlink(markerPath_.c_str()) != 0 && errno != ENOENT) return errno;
  Descriptor file(::open(markerPath_.c_str(), O_WRONLY | O_CREAT | O_EXCL | kOpenFlags, 0600));
  if (file.get() < 0) return openError(errno);
  marked_ = found;
  int error = writeFully(file.get(), markerText(marker), ::write);
  if (error == 0 && fsync(file.get()) != 0) error = errno;
  if (error == 0 && ::close(file.release()) != 0) error = errno;
  // Its name reaches the disk before any line of the record can.
  if (error == 0) error = syncDirectory(directory_);
  if (error != 0) removeMarker();
  return error;
}

void PaymentFile::removeMarker() {
  marked_.reset();
  (void)::unlink(markerPath_.c_str());
}

PaymentFile::Recovery PaymentFile::recoverInterruptedSave() {
  struct stat info {};
  if (lstat(markerPath_.c_str(), &info) != 0) return {};  // the last save ended
  // Only this user's own marker is acted on; another's, or anything else
  // of that name, is left as it is.
  if (!S_ISREG(info.st_mode) || info.st_uid != geteuid()) return {};
  Recovery recovery;
  const std::optional<SaveMarker> marker = readMarker(readMarkerFile(markerPath_));
  std::optional<FileId> dataFile;
  if (marker && dataFile_ != nullptr && dataFile_->currentFile(dataFile) == 0 &&
      renameNeverHappened(*marker, dataFile)) {
    const Found found{marker->record.device, marker->record.inode, marker->recordSize,
                      marker->recordCreated};
    recovery.result = cutRecordBack(found, recovery.tookBack);
  }
  // Kept when the cut failed, for the next start to try again.
  if (recovery.result.ok()) (void)::unlink(markerPath_.c_str());
  return recovery;
}

}  // namespace duemark
