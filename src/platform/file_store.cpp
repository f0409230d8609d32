#include "platform/file_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace duemark {

namespace {

// Row 24 holds 79 characters.
constexpr std::size_t kMessageLimit = 78;

std::string saveError(int error) {
  std::string message = std::string("CANNOT SAVE ") + kDataFileName + ": " + std::strerror(error);
  if (message.size() > kMessageLimit) message.resize(kMessageLimit);
  return message;
}

std::string joinPath(const std::string& directory, const std::string& name) {
  if (directory.empty()) return name;
  return directory.back() == '/' ? directory + name : directory + "/" + name;
}

std::string directoryOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  ~Descriptor() { reset(); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }
  void reset(int fd = -1) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }

 private:
  int fd_;
};

}  // namespace

FileStore::FileStore(std::string directory) : directory_(std::move(directory)) {}

ssize_t FileStore::writeSome(int fd, const char* data, std::size_t size) {
  return ::write(fd, data, size);
}

FileRead FileStore::read() {
  const std::string path = joinPath(directory_, kDataFileName);
  const std::string shown = directory_ == "." ? std::string(kDataFileName) : path;
  FileRead result;
  auto fail = [&](const std::string& why) {
    result.status = FileRead::Status::Error;
    result.error = "cannot read " + shown + ": " + why;
    result.bytes.clear();
    return result;
  };

  // Without O_NONBLOCK a FIFO of that name would block the start for good;
  // it has no effect on the regular file that is read below.
  Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (file.get() < 0) {
    if (errno == ENOENT) {
      result.status = FileRead::Status::Missing;
      return result;
    }
    return fail(std::strerror(errno));
  }
  struct stat info {};
  if (fstat(file.get(), &info) != 0) return fail(std::strerror(errno));
  if (S_ISDIR(info.st_mode)) return fail("it is a directory");
  if (!S_ISREG(info.st_mode)) return fail("it is not a regular file");

  // One allocation for the whole file, rather than a copy at every doubling.
  if (info.st_size > 0) result.bytes.reserve(static_cast<std::size_t>(info.st_size));
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(file.get(), buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(std::strerror(errno));
    }
    if (n == 0) break;
    result.bytes.append(buffer, static_cast<std::size_t>(n));
  }
  result.status = FileRead::Status::Ok;
  return result;
}

std::string FileStore::replace(std::string_view bytes) {
  std::string target = joinPath(directory_, kDataFileName);
  bool keepMode = false;
  mode_t mode = 0;
  struct stat info {};
  if (lstat(target.c_str(), &info) == 0) {
    if (S_ISLNK(info.st_mode)) {
      // Replace the file the link points to, and keep the link.
      char resolved[PATH_MAX];
      if (realpath(target.c_str(), resolved) == nullptr) return saveError(errno);
      target = resolved;
      if (stat(target.c_str(), &info) != 0) return saveError(errno);
    }
    if (S_ISDIR(info.st_mode)) return saveError(EISDIR);
    mode = info.st_mode & 07777;
    keepMode = true;
  } else if (errno != ENOENT) {
    return saveError(errno);
  }
  const std::string directory = directoryOf(target);

  // A name no other writer uses; O_EXCL refuses one that exists already.
  static std::atomic<unsigned> counter{0};
  std::string temporary;
  Descriptor file;
  for (int attempt = 0; attempt < 100 && file.get() < 0; ++attempt) {
    temporary = joinPath(directory, std::string(".") + kDataFileName + "." +
                                        std::to_string(::getpid()) + "." +
                                        std::to_string(counter++) + ".tmp");
    Descriptor opened(::open(temporary.c_str(),
                             O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0644));
    if (opened.get() >= 0) {
      file.reset(opened.release());
    } else if (errno != EEXIST) {
      return saveError(errno);
    }
  }
  if (file.get() < 0) return saveError(EEXIST);

  auto abandon = [&](int error) {
    file.reset();
    ::unlink(temporary.c_str());
    return saveError(error);
  };
  // The old file's permissions; a new file gets 0644 less the umask.
  if (keepMode && fchmod(file.get(), mode) != 0) return abandon(errno);
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = writeSome(file.get(), bytes.data() + written, bytes.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      return abandon(errno);
    }
    if (n == 0) return abandon(ENOSPC);
    written += static_cast<std::size_t>(n);
  }
  if (fsync(file.get()) != 0) return abandon(errno);
  if (::close(file.release()) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    return saveError(error);
  }
  if (::rename(temporary.c_str(), target.c_str()) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    return saveError(error);
  }
  // The rename itself reaches the disk with the directory. Some file
  // systems cannot sync a directory (EINVAL); the file is in place then.
  Descriptor folder(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.get() >= 0 && fsync(folder.get()) != 0 && errno == EIO) return saveError(EIO);
  return "";
}

DirectoryLock::DirectoryLock(const std::string& directory) {
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    error_ = "cannot open the directory " + directory + ": " + std::strerror(errno);
    return;
  }
  // flock belongs to this open file description: it is not passed to `lp`
  // (close-on-exec) and it ends with the process.
  while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    const int error = errno;
    ::close(fd);
    error_ = error == EWOULDBLOCK
                 ? std::string("another copy of duemark is already running in this directory; ") +
                       kDataFileName + " is in use"
                 : "cannot lock the directory " + directory + ": " + std::strerror(error);
    return;
  }
  fd_ = fd;
}

DirectoryLock::~DirectoryLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace duemark
