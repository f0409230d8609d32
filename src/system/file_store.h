#pragma once
// "DUEMARK.DTA" in a directory: read at start-up; replaced through a
// temporary file beside it, flushed and renamed over it. A symbolic link of
// that name is followed to the file it leads to, which is read and replaced
// (the link stays), and created when only its directory exists; but, as the
// kernel's protected-symlink rule has it, a link in a sticky world-writable
// directory only when it is this user's or the directory owner's. Only a
// regular file is read or replaced.

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <ctime>
#include <optional>
#include <string>

#include "ports/data_store.h"
#include "system/descriptor.h"
#include "system/save_marker.h"

namespace duemark {

// Far beyond any household's bills; a bigger file is refused at start-up
// before anything is allocated for it.
inline constexpr off_t kDataFileLimit = 100 * 1024 * 1024;

class FileStore : public DataStore {
 public:
  explicit FileStore(std::string directory = ".");
  FileRead read() override;
  // Reads with pread(2) on the descriptor it opened (or the one lockFile()
  // locked), so that the file is never held whole; its identity is taken
  // from that same descriptor.
  FileRead readWith(const std::function<void(ByteSource&)>& load) override;
  SaveResult checkUnchanged(bool overwriteChanged = false) override;
  SaveResult replace(std::string_view bytes, bool overwriteChanged = false) override;
  // Writes each piece to the temporary file as it comes.
  SaveResult replaceWith(const FileWriter& write, bool overwriteChanged = false) override;

  // The directory to lock for the run: the one a save writes into, which a
  // link of the data file's name may put elsewhere.
  std::string lockDirectory() const;
  // The permissions of the file the data file is, at the end of its links;
  // none while there is none (or its link is not followed).
  std::optional<mode_t> permissions() const;
  // The file a save would replace now, at the end of the links: in `file`,
  // none while there is none. 0, or the errno of why it cannot be told.
  int currentFile(std::optional<FileId>& file) const;
  // Locks the data file itself for the run, beside the directory lock, so
  // that a copy started on another hard link of it is refused too; each save
  // moves the lock to the file it puts in place, and the kernel drops it at
  // every exit. Ok when it is held or cannot be had here (no file yet, one
  // this user cannot write, no locks on the file system: the directory lock
  // still holds); a failure refuses the start. Reads after it read the
  // locked file.
  Result lockFile();
  // Removes the temporary files an interrupted save left in that directory:
  // only regular files of this user with this program's own pattern of name.
  // For the holder of the lock only.
  void removeStaleTemporaries() const;

 protected:
  // One write(2) of the temporary file; a test overrides it to fail.
  virtual ssize_t writeSome(int fd, const char* data, std::size_t size);
  // fsync(2) of the directory after the rename; a test overrides it to fail.
  virtual int syncDirectory(int fd);

 private:
  // The temporary `file`, written and flushed, renamed to `path` in
  // `directory`; the stored file's identity and lock are then the new one's.
  SaveResult commit(Descriptor& file, const std::string& temporary, const std::string& path,
                    const std::string& directory);
  // What read() found, to tell whether another program changed the file.
  // The change time tells a rewrite whose size and modification time were
  // put back (touch -r), and a change of its permissions.
  struct Identity {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};
    static Identity of(const struct stat& info);
    // No file, or the one of `info`.
    static Identity found(bool exists, const struct stat& info);
    bool operator==(const Identity& other) const;
  };
  // checkUnchanged() of the file found at the end of the links: `error` is
  // why none could be found, `info` its lstat(2) when it `exists`.
  SaveResult checkTarget(int error, bool exists, const struct stat& info,
                         bool overwriteChanged) const;
  std::string directory_;
  std::optional<Identity> known_;  // none before read(), or after it failed
  bool locking_ = false;           // lockFile() was asked for
  Descriptor locked_;              // the file it locked, once there is one
};

// An advisory lock on the directory, held for the whole run, so a second
// copy of the program cannot overwrite the first one's changes. It is taken
// on the directory itself, so it outlives the rename of the data file, and
// the kernel drops it at every exit. Take it on FileStore::lockDirectory(),
// so that copies started in two directories whose data files link to one
// file exclude each other too.
class DirectoryLock {
 public:
  DirectoryLock() = default;
  ~DirectoryLock();
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;
  // Takes the lock on `directory`, or says why not (another copy holds it).
  Result take(const std::string& directory = ".");
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace duemark
