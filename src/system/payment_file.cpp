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

}  // namespace

PaymentFile::PaymentFile(const FileStore& dataFile) : PaymentFile(dataFile.lockDirectory()) {
  dataFile_ = &dataFile;
}

PaymentFile::PaymentFile(std::string directory)
    : directory_(std::move(directory)), path_(joinPath(directory_, kPaymentFileName)) {}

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
    (void)cutBack(file.get(), found);
    return cannotSave(kPaymentFileName, error);
  }
  appended_ = found;
  if (::close(file.release()) != 0) error = errno;
  if (error == 0 && created) {
    // The new name reaches the disk with its directory, before the data
    // file leaves the bills out. A file system that cannot sync one
    // (EINVAL) has it already.
    Descriptor folder(::open(directory_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0 || (fsync(folder.get()) != 0 && errno != EINVAL)) error = errno;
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

Result PaymentFile::takeBack() {
  if (!appended_) return {};
  const Found found = *appended_;
  appended_.reset();
  Descriptor file(::open(path_.c_str(), O_RDWR | kOpenFlags));
  if (file.get() < 0 && errno == ENOENT) return {};  // gone, and the lines with it
  if (file.get() < 0) return cannotSave(kPaymentFileName, openError(errno));
  struct stat info {};
  if (fstat(file.get(), &info) != 0) return cannotSave(kPaymentFileName, errno);
  // A record put in its place since, or cut shorter, by another program
  // does not hold the lines, and is not cut (nor made longer).
  if (info.st_dev != found.device || info.st_ino != found.inode || info.st_size < found.size)
    return {};
  if (const int error = cutBack(file.get(), found); error != 0)
    return cannotSave(kPaymentFileName, error);
  return {};
}

}  // namespace duemark
