#include "system/file_store.h"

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
#include <string_view>
#include <vector>

#include "console/decimal_digits.h"
#include "system/access_list.h"
#include "system/descriptor_bytes.h"
#include "system/safe_files.h"

namespace duemark {

namespace {

SaveResult saveError(const char* name, int error) { return {cannotSave(name, error), false, {}}; }

SaveResult changedByAnother() {
  return {Result::failure(std::string("NOT SAVED: ") + kDataFileName +
                          " was changed by another program; 0 again overwrites it"),
          true,
          {}};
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
  return dot != std::string_view::npos && isDigitText(name.substr(0, dot)) &&
         isDigitText(name.substr(dot + 1));
}

// The file a save replaces and a read reads: the data file, or, through
// every link, the file the last link leads to. That file need not exist yet
// (an editor creates it too), but its directory must.
struct Target {
  std::string path;
  int error = 0;
  bool exists = false;
  struct stat info {};  // lstat(2) of the file when it exists: no link
};

// The kernel's protected-symlink rule: a link in a sticky world-writable
// directory, where anybody may have put it, is followed only when it is
// this user's or the directory owner's.
bool mayFollow(const struct stat& folder, const struct stat& link) {
  constexpr mode_t kShared = S_ISVTX | S_IWOTH;
  return (folder.st_mode & kShared) != kShared || link.st_uid == geteuid() ||
         link.st_uid == folder.st_uid;
}

// Puts the names of `path` on the stack of names to walk, its first on top.
void pushNames(std::vector<std::string>& names, std::string_view path) {
  while (!path.empty()) {
    const auto slash = path.rfind('/');
    if (slash == std::string_view::npos) {
      names.emplace_back(path);
      return;
    }
    names.emplace_back(path.substr(slash + 1));
    path = path.substr(0, slash);
  }
}

// Walks a name at a time, as the kernel does, so that every link on the way
// is checked where it lies.
Target resolveTarget(const std::string& directory) {
  char resolved[PATH_MAX];
  if (realpath(directory.c_str(), resolved) == nullptr) return {{}, errno};
  std::string at = resolved;  // a directory, no link on its path
  std::vector<std::string> names{kDataFileName};
  for (int links = 0; !names.empty();) {
    const std::string name = std::move(names.back());
    names.pop_back();
    if (name.empty() || name == ".") continue;
    if (name == "..") {
      at = directoryOf(at);
      continue;
    }
    Target target{joinPath(at, name)};
    if (lstat(target.path.c_str(), &target.info) != 0) {
      if (errno == ENOENT && names.empty()) return target;
      return {{}, errno};
    }
    if (S_ISLNK(target.info.st_mode)) {
      if (++links > 40) return {{}, ELOOP};
      struct stat folder {};
      if (stat(at.c_str(), &folder) != 0) return {{}, errno};
      if (!mayFollow(folder, target.info)) return {{}, kForeignLink};
      char link[PATH_MAX];
      const ssize_t n = readlink(target.path.c_str(), link, sizeof link);
      if (n < 0) return {{}, errno};
      if (n == 0) return {{}, ENOENT};
      if (n == sizeof link) return {{}, ENAMETOOLONG};
      if (link[0] == '/') at = "/";
      pushNames(names, std::string_view(link, static_cast<std::size_t>(n)));
      continue;
    }
    target.exists = true;
    if (names.empty()) return target;
    if (!S_ISDIR(target.info.st_mode)) return {{}, ENOTDIR};
    at = target.path;
  }
  // The walk ended on a directory: a link to "." or "..", say.
  Target target{at, 0, true};
  if (lstat(at.c_str(), &target.info) != 0) return {{}, errno};
  return target;
}

// The data file at the end of its links opened with `accessMode` (O_RDONLY
// or O_RDWR), or why not (ENOENT: there is none). No FIFO or device is opened,
// and none put there meanwhile blocks the start (O_NONBLOCK).
int openTarget(const std::string& directory, int accessMode, Descriptor& file) {
  const Target target = resolveTarget(directory);
  if (target.error != 0) return target.error;
  if (!target.exists) return ENOENT;
  if (const int error = kindError(target.info.st_mode); error != 0) return error;
  // O_NOFOLLOW: a link put there since the walk is not followed unchecked.
  file.reset(
      ::open(target.path.c_str(), accessMode | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW));
  if (file.get() < 0) return errno;
  struct stat info {};
  if (fstat(file.get(), &info) != 0) return errno;
  return kindError(info.st_mode);
}

// The lock of the data file: an open file description lock, which the
// kernel drops when the last descriptor of that open file closes, however
// the program ends. It covers one byte that no data file reaches (a bigger
// file is refused), so that a file system whose byte-range locks are
// mandatory (SMB) keeps no reader away from the bills.
constexpr off_t kLockByte = off_t{1} << 30;
static_assert(kLockByte > kDataFileLimit);

int lockOpenFile(int fd) {
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = kLockByte;
  lock.l_len = 1;
  return fcntl(fd, F_OFD_SETLK, &lock);
}

}  // namespace

FileStore::FileStore(std::string directory) : directory_(std::move(directory)) {}

FileStore::Identity FileStore::Identity::of(const struct stat& info) {
  return {true, info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim};
}

FileStore::Identity FileStore::Identity::found(bool exists, const struct stat& info) {
  return exists ? of(info) : Identity{};
}

bool FileStore::Identity::operator==(const Identity& other) const {
  auto same = [](const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
  };
  if (exists != other.exists) return false;
  return !exists || (device == other.device && inode == other.inode && size == other.size &&
                     same(modified, other.modified) && same(changed, other.changed));
}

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
  if (result.result.ok()) result.bytes = std::move(bytes);
  return result;
}

FileRead FileStore::readWith(const std::function<void(ByteSource&)>& load) {
  const std::string path = joinPath(directory_, kDataFileName);
  const std::string shown = directory_ == "." ? std::string(kDataFileName) : path;
  FileRead result;
  known_.reset();
  auto fail = [&](const std::string& why) {
    result.result = Result::failure("cannot read " + shown + ": " + why);
    return result;
  };
  auto tooBig = [&](off_t size) {
    return fail("it is larger than " + std::to_string(kDataFileLimit / (1024 * 1024)) + " MB (" +
                std::to_string(size) + " bytes)");
  };

  Descriptor opened;
  if (locked_.get() < 0) {
    if (const int error = openTarget(directory_, O_RDONLY, opened); error != 0) {
      if (error == ENOENT) {
        result.missing = true;
        known_ = Identity{};
        return result;
      }
      return fail(error == EISDIR ? "it is a directory" : reason(error));
    }
  }
  const int fd = locked_.get() >= 0 ? locked_.get() : opened.get();
  struct stat info {};
  if (fstat(fd, &info) != 0) return fail(std::strerror(errno));
  if (info.st_size > kDataFileLimit) return tooBig(info.st_size);

  DescriptorBytes bytes(fd, info.st_size);
  load(bytes);
  if (bytes.grownTo > 0) return tooBig(bytes.grownTo);
  if (bytes.error != 0) return fail(std::strerror(bytes.error));
  known_ = Identity::of(info);
  return result;
}

std::string FileStore::lockDirectory() const {
  const std::string path = joinPath(directory_, kDataFileName);
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return directory_;
  const Target target = resolveTarget(directory_);
  // A link that leads nowhere, or is not followed, is refused by read() or
  // by the save.
  return target.error == 0 ? directoryOf(target.path) : directory_;
}

std::optional<mode_t> FileStore::permissions() const {
  const Target target = resolveTarget(directory_);
  if (target.error != 0 || !target.exists) return std::nullopt;
  return target.info.st_mode & 07777;
}

int FileStore::currentFile(std::optional<FileId>& file) const {
  const Target target = resolveTarget(directory_);
  if (target.error != 0) return target.error;
  file.reset();
  if (target.exists) file = FileId{target.info.st_dev, target.info.st_ino};
  return 0;
}

Result FileStore::lockFile() {
  locking_ = true;
  // The lock needs the file open for writing. One that this user may only
  // read, or that is missing or cannot be read (read() says why), goes
  // without it.
  Descriptor file;
  if (openTarget(directory_, O_RDWR, file) != 0) return {};
  if (lockOpenFile(file.get()) == 0) {
    locked_ = std::move(file);
    return {};
  }
  if (errno != EAGAIN && errno != EACCES) return {};  // no such locks on this file system
  // The directory lock let this copy in, so the other one reached the file
  // through another directory: a hard link of it.
  return Result::failure(
      std::string("another copy of duemark is already using this file under another name; ") +
      kDataFileName + " is in use");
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

SaveResult FileStore::checkTarget(int error, bool exists, const struct stat& info,
                                  bool overwriteChanged) const {
  if (error != 0) return saveError(kDataFileName, error);
  if (exists) {
    if (const int kind = kindError(info.st_mode); kind != 0) return saveError(kDataFileName, kind);
  }
  if (known_ && !overwriteChanged && *known_ != Identity::found(exists, info))
    return changedByAnother();
  return {};
}

SaveResult FileStore::checkUnchanged(bool overwriteChanged) {
  const Target target = resolveTarget(directory_);
  return checkTarget(target.error, target.exists, target.info, overwriteChanged);
}

namespace {

// A new file in `directory` under a name no other writer uses (O_EXCL
// refuses one that exists already); `error` says why there is none.
struct TemporaryFile {
  std::string path;
  Descriptor file;
  int error = 0;
};
TemporaryFile createTemporary(const std::string& directory) {
  static std::atomic<unsigned> counter{0};
  TemporaryFile made;
  for (int attempt = 0; attempt < 100 && made.file.get() < 0; ++attempt) {
    made.path = joinPath(directory, temporaryName(::getpid(), counter++));
    Descriptor opened(
        ::open(made.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0644));
    if (opened.get() >= 0) {
      made.file = std::move(opened);
    } else if (errno != EEXIST) {
      made.error = errno;
      return made;
    }
  }
  if (made.file.get() < 0) made.error = EEXIST;
  return made;
}

// The old file's owner and group onto `fd`, where the system lets this
// user give them (root saving a user's file); then its permissions, which a
// change of owner may have cut, and its ACL: 0 or the errno. A new file
// gets 0644 less the umask, and what a default ACL of its directory adds.
int copyOwnership(const std::string& path, const struct stat& info, int fd) {
  if (fchown(fd, info.st_uid, info.st_gid) != 0 && errno != EPERM && errno != EINVAL) return errno;
  if (fchmod(fd, info.st_mode & 07777) != 0) return errno;
  return copyAccessList(path, fd);
}

}  // namespace

SaveResult FileStore::replace(std::string_view bytes, bool overwriteChanged) {
  return replaceWith([bytes](const TextSink& sink) { return sink(bytes); }, overwriteChanged);
}

SaveResult FileStore::replaceWith(const FileWriter& write, bool overwriteChanged) {
  const Target target = resolveTarget(directory_);
  if (SaveResult checked = checkTarget(target.error, target.exists, target.info, overwriteChanged);
      !checked.result.ok()) {
    return checked;
  }
  const std::string directory = directoryOf(target.path);
  TemporaryFile temporary = createTemporary(directory);
  if (temporary.error != 0) return saveError(kDataFileName, temporary.error);
  Descriptor& file = temporary.file;
  // Locked before it has its name, so that the new file is never there
  // unlocked. Should another process hold a lock on it already, or the file
  // system have none, the directory lock still holds.
  if (locking_) (void)lockOpenFile(file.get());

  auto discard = [&] {
    file.reset();
    ::unlink(temporary.path.c_str());
  };
  auto abandon = [&](int error) {
    discard();
    return saveError(kDataFileName, error);
  };
  if (target.exists) {
    if (const int error = copyOwnership(target.path, target.info, file.get()); error != 0)
      return abandon(error);
  }
  const WriteSome writeSomeOf = [this](int fd, const char* data, std::size_t size) {
    return writeSome(fd, data, size);
  };
  int writeError = 0;
  const TextSink sink = [&](std::string_view piece) {
    writeError = writeFully(file.get(), piece, writeSomeOf);
    return writeError == 0;
  };
  if (!write(sink)) return abandon(writeError != 0 ? writeError : EIO);
  if (fsync(file.get()) != 0) return abandon(errno);
  // Writing and flushing take time, in which another program may have
  // changed the file: it is looked at once more, so that only the rename
  // itself is left for such a change to be lost in.
  const Target now = resolveTarget(directory_);
  if (now.error != 0) return abandon(now.error);
  if (now.path != target.path ||
      Identity::found(now.exists, now.info) != Identity::found(target.exists, target.info)) {
    discard();
    return changedByAnother();
  }
  return commit(temporary.file, temporary.path, target.path, directory);
}

SaveResult FileStore::commit(Descriptor& file, const std::string& temporary,
                             const std::string& path, const std::string& directory) {
  const auto abandon = [&](int error) {
    file.reset();
    ::unlink(temporary.c_str());
    return saveError(kDataFileName, error);
  };
  struct stat saved {};
  if (fstat(file.get(), &saved) != 0) return abandon(errno);
  // A second descriptor of the same open file outlives the close, whose
  // error is still seen: it keeps the lock, and tells the identity after
  // the rename.
  Descriptor kept(fcntl(file.get(), F_DUPFD_CLOEXEC, 0));
  if (kept.get() < 0) return abandon(errno);
  if (::close(file.release()) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    return saveError(kDataFileName, error);
  }
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    return saveError(kDataFileName, error);
  }
  // From here on the new file is in place; a later save compares with it.
  // The rename set its change time (should fstat fail, the next save at
  // worst warns).
  (void)fstat(kept.get(), &saved);
  known_ = Identity::of(saved);
  if (locking_) locked_ = std::move(kept);

  // The rename itself reaches the disk with the directory. Some file
  // systems cannot sync a directory (EINVAL); the file is in place then.
  Descriptor folder(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.get() >= 0 && syncDirectory(folder.get()) != 0 && errno != EINVAL) {
    return {{},
            false,
            std::string(kDataFileName) +
                " saved, but its directory could not be flushed: " + std::strerror(errno)};
  }
  return {};
}

Result DirectoryLock::take(const std::string& directory) {
  if (fd_ >= 0) return {};
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    return Result::failure("cannot open the directory " + directory + ": " + std::strerror(errno));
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
    return Result::failure(
        error == EWOULDBLOCK
            ? "another copy of duemark is already " + where + "; " + kDataFileName + " is in use"
            : "cannot lock the directory " + directory + ": " + std::strerror(error));
  }
  fd_ = fd;
  return {};
}

DirectoryLock::~DirectoryLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace duemark
