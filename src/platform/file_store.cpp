#include "platform/file_store.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/descriptor.h"

namespace duemark {

namespace {

// Row 24 holds 79 characters.
constexpr std::size_t kMessageLimit = 78;

std::string fitted(std::string message) {
  if (message.size() > kMessageLimit) message.resize(kMessageLimit);
  return message;
}

SaveResult saveError(int error) {
  return {SaveResult::Status::Failed,
          fitted(std::string("CANNOT SAVE ") + kDataFileName + ": " + std::strerror(error))};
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

std::string nameOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// ".DUEMARK.DTA.<pid>.<count>.tmp": the only names this program writes
// besides the data file, and the only ones it removes unasked.
std::string temporaryName(long pid, unsigned count) {
  return std::string(".") + kDataFileName + "." + std::to_string(pid) + "." +
         std::to_string(count) + ".tmp";
}

bool isTemporaryName(std::string_view name) {
  const std::string prefix = std::string(".") + kDataFileName + ".";
  constexpr std::string_view suffix = ".tmp";
  if (name.size() <= prefix.size() + suffix.size() || !name.starts_with(prefix) ||
      !name.ends_with(suffix)) {
    return false;
  }
  name = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
  const auto dot = name.find('.');
  auto digits = [](std::string_view part) {
    return !part.empty() && part.find_first_not_of("0123456789") == std::string_view::npos;
  };
  return dot != std::string_view::npos && digits(name.substr(0, dot)) &&
         digits(name.substr(dot + 1));
}

// The file a save replaces: the data file's path, or, through every link,
// the file the last link leads to. That file need not exist yet (an editor
// creates it too), but its directory must.
struct Target {
  std::string path;
  int error = 0;
};

Target resolveTarget(std::string path) {
  for (int links = 0; links < 40; ++links) {
    char resolved[PATH_MAX];
    if (realpath(path.c_str(), resolved) != nullptr) return {resolved};
    if (errno != ENOENT) return {{}, errno};
    struct stat info {};
    if (lstat(path.c_str(), &info) == 0) {
      if (!S_ISLNK(info.st_mode)) return {{}, ENOENT};
      char link[PATH_MAX];
      const ssize_t n = readlink(path.c_str(), link, sizeof link - 1);
      if (n < 0) return {{}, errno};
      link[n] = '\0';
      path = link[0] == '/' ? std::string(link) : joinPath(directoryOf(path), link);
      continue;
    }
    if (errno != ENOENT) return {{}, errno};
    const std::string name = nameOf(path);
    if (name.empty() || name == "." || name == "..") return {{}, ENOENT};
    if (realpath(directoryOf(path).c_str(), resolved) == nullptr) return {{}, errno};
    return {joinPath(resolved, name)};
  }
  return {{}, ELOOP};
}

// The open data file read with pread(2), for a loader that reads it a block
// at a time and may go over it twice. It keeps why a read failed.
class DescriptorBytes : public ByteSource {
 public:
  explicit DescriptorBytes(int fd) : fd_(fd) {}
  std::ptrdiff_t readAt(std::uint64_t offset, char* to, std::size_t count) override {
    for (;;) {
      const ssize_t n = ::pread(fd_, to, count, static_cast<off_t>(offset));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        error = errno;
        return -1;
      }
      // It may be growing while it is read.
      const std::uint64_t reached = offset + static_cast<std::uint64_t>(n);
      if (reached > static_cast<std::uint64_t>(kDataFileLimit)) {
        grownTo = static_cast<off_t>(reached);
        return -1;
      }
      return n;
    }
  }
  int error = 0;    // errno of the read that failed
  off_t grownTo = 0;  // the size it reached past the limit

 private:
  int fd_;
};

}  // namespace

FileStore::FileStore(std::string directory) : directory_(std::move(directory)) {}

ssize_t FileStore::writeSome(int fd, const char* data, std::size_t size) {
  return ::write(fd, data, size);
}

int FileStore::syncDirectory(int fd) { return fsync(fd); }

FileRead FileStore::read() {
  std::string bytes;
  FileRead result = readWith([&bytes](ByteSource& file) {
    char block[65536];
    for (std::uint64_t at = 0;;) {
      const std::ptrdiff_t n = file.readAt(at, block, sizeof block);
      if (n <= 0) break;
      bytes.append(block, static_cast<std::size_t>(n));
      at += static_cast<std::uint64_t>(n);
    }
  });
  if (result.status == FileRead::Status::Ok) result.bytes = std::move(bytes);
  return result;
}

FileRead FileStore::readWith(const std::function<void(ByteSource&)>& load) {
  const std::string path = joinPath(directory_, kDataFileName);
  const std::string shown = directory_ == "." ? std::string(kDataFileName) : path;
  FileRead result;
  known_.reset();
  auto fail = [&](const std::string& why) {
    result.status = FileRead::Status::Error;
    result.error = "cannot read " + shown + ": " + why;
    return result;
  };
  auto tooBig = [&](off_t size) {
    return fail("it is larger than " + std::to_string(kDataFileLimit / (1024 * 1024)) + " MB (" +
                std::to_string(size) + " bytes)");
  };

  // Without O_NONBLOCK a FIFO of that name would block the start for good;
  // it has no effect on the regular file that is read below.
  Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (file.get() < 0) {
    if (errno == ENOENT) {
      result.status = FileRead::Status::Missing;
      known_ = Identity{};
      return result;
    }
    return fail(std::strerror(errno));
  }
  struct stat info {};
  if (fstat(file.get(), &info) != 0) return fail(std::strerror(errno));
  if (S_ISDIR(info.st_mode)) return fail("it is a directory");
  if (!S_ISREG(info.st_mode)) return fail("it is not a regular file");
  if (info.st_size > kDataFileLimit) return tooBig(info.st_size);

  DescriptorBytes bytes(file.get());
  load(bytes);
  if (bytes.grownTo > 0) return tooBig(bytes.grownTo);
  if (bytes.error != 0) return fail(std::strerror(bytes.error));
  result.status = FileRead::Status::Ok;
  known_ = Identity{true, info.st_dev, info.st_ino, info.st_size, info.st_mtim};
  return result;
}

std::string FileStore::lockDirectory() const {
  const std::string path = joinPath(directory_, kDataFileName);
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return directory_;
  const Target target = resolveTarget(path);
  // A link that leads nowhere is refused by read() or by the save.
  return target.error == 0 ? directoryOf(target.path) : directory_;
}

void FileStore::removeStaleTemporaries() const {
  DIR* folder = opendir(lockDirectory().c_str());
  if (folder == nullptr) return;
  const uid_t me = geteuid();
  while (const dirent* entry = readdir(folder)) {
    if (!isTemporaryName(entry->d_name)) continue;
    struct stat info {};
    if (fstatat(dirfd(folder), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(info.st_mode) && info.st_uid == me) {
      unlinkat(dirfd(folder), entry->d_name, 0);
    }
  }
  closedir(folder);
}

SaveResult FileStore::replace(std::string_view bytes, bool overwriteChanged) {
  const Target target = resolveTarget(joinPath(directory_, kDataFileName));
  if (target.error != 0) return saveError(target.error);
  struct stat info {};
  const bool exists = stat(target.path.c_str(), &info) == 0;
  if (!exists && errno != ENOENT) return saveError(errno);
  if (exists && S_ISDIR(info.st_mode)) return saveError(EISDIR);

  if (known_ && !overwriteChanged) {
    const Identity& was = *known_;
    const bool same =
        was.exists == exists &&
        (!exists || (was.device == info.st_dev && was.inode == info.st_ino &&
                     was.size == info.st_size && was.modified.tv_sec == info.st_mtim.tv_sec &&
                     was.modified.tv_nsec == info.st_mtim.tv_nsec));
    if (!same) {
      return {SaveResult::Status::Changed,
              std::string("NOT SAVED: ") + kDataFileName +
                  " was changed by another program; 0 again overwrites it"};
    }
  }
  const std::string directory = directoryOf(target.path);

  // A name no other writer uses; O_EXCL refuses one that exists already.
  static std::atomic<unsigned> counter{0};
  std::string temporary;
  Descriptor file;
  for (int attempt = 0; attempt < 100 && file.get() < 0; ++attempt) {
    temporary = joinPath(directory, temporaryName(::getpid(), counter++));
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
  if (exists) {
    // The old file's owner and group, where the system lets this user give
    // them (root saving a user's file); then its permissions, which a change
    // of owner may have cut. A new file gets 0644 less the umask.
    if (fchown(file.get(), info.st_uid, info.st_gid) != 0 && errno != EPERM && errno != EINVAL) {
      return abandon(errno);
    }
    if (fchmod(file.get(), info.st_mode & 07777) != 0) return abandon(errno);
  }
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
  struct stat saved {};
  if (fstat(file.get(), &saved) != 0) return abandon(errno);
  if (::close(file.release()) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    return saveError(error);
  }
  if (::rename(temporary.c_str(), target.path.c_str()) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    return saveError(error);
  }
  // From here on the new file is in place; a later save compares with it.
  known_ = Identity{true, saved.st_dev, saved.st_ino, saved.st_size, saved.st_mtim};

  // The rename itself reaches the disk with the directory. Some file
  // systems cannot sync a directory (EINVAL); the file is in place then.
  Descriptor folder(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.get() >= 0 && syncDirectory(folder.get()) != 0 && errno != EINVAL) {
    return {SaveResult::Status::Saved,
            fitted(std::string(kDataFileName) +
                   " saved, but its directory could not be flushed: " + std::strerror(errno))};
  }
  return {};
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
    // The directory is not this one when DUEMARK.DTA is a link into another.
    const std::string where =
        directory == "." ? "running in this directory" : "using the directory " + directory;
    error_ =
        error == EWOULDBLOCK
            ? "another copy of duemark is already " + where + "; " + kDataFileName + " is in use"
            : "cannot lock the directory " + directory + ": " + std::strerror(error);
    return;
  }
  fd_ = fd;
}

DirectoryLock::~DirectoryLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace duemark

