#include "publish/publish_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>

#include "system/failure.h"

namespace duemark {

void PublishLock::take(const std::string& directory) {
  const std::string path = directory + "/" + kPublishLockName;
  // A lock needs no write access: a file another user made is opened to read.
  constexpr int kOpen = O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK;
  file_.reset(::open(path.c_str(), O_RDWR | O_CREAT | kOpen, 0666));
  if (file_.get() < 0) file_.reset(::open(path.c_str(), O_RDONLY | kOpen));
  struct stat info {};
  if (file_.get() < 0 || ::fstat(file_.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
    file_.reset();
    return;
  }
  if (::flock(file_.get(), LOCK_EX | LOCK_NB) == 0) return;
  if (errno != EWOULDBLOCK) return;  // no locks on this file system
  say("another publish from this directory is running: waiting for it to end");
  while (::flock(file_.get(), LOCK_EX) != 0 && errno == EINTR) {
  }
}

}  // namespace duemark
