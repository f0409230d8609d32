#pragma once
// One run at a time writes a data directory's bills to a server: a lock on
// the file "DUEMARK.PUBLISH.LOCK" beside the data file (not the directory
// lock of the full screen, which a publish never takes, so both may run at
// once). Two publishes at once would each find the other's new events and
// fail on every one.

#include <string>

#include "system/descriptor.h"

namespace duemark {

inline constexpr const char* kPublishLockName = "DUEMARK.PUBLISH.LOCK";

class PublishLock {
 public:
  // Holds the lock once it returns, the file made if need be; while another
  // run holds it, says so once and waits for it to end. Where the file can
  // neither be made nor opened (a directory this user may only read, a
  // link put in its place), the run goes on without the lock. The kernel
  // drops it when the program ends, however it ends.
  void take(const std::string& directory);

 private:
  Descriptor file_;
};

}  // namespace duemark
