#include "app/locked_start.h"

#include <cstdio>
#include <string>

#include "app/system_today.h"
#include "ledger/data_file.h"

namespace duemark {

namespace {

bool fail(const std::string& message) {
  std::fprintf(stderr, "duemark: %s\n", message.c_str());
  return false;
}

}  // namespace

bool startLockedRun(FileStore& store, std::optional<DirectoryLock>& lock, Clock& clock,
                    CalendarDate& today, BillTable& bills) {
  lock.emplace(store.lockDirectory());
  if (!lock->held()) return fail(lock->error());
  if (const std::string busy = store.lockFile(); !busy.empty()) return fail(busy);
  store.removeStaleTemporaries();

  const std::optional<CalendarDate> systemDate = systemToday(clock);
  if (!systemDate) return false;  // said already
  today = *systemDate;

  // Parsed as it is read: the file's bytes are never held whole.
  const FileRead file = store.readWith([&bills](ByteSource& bytes) { bills = loadBills(bytes); });
  if (file.status == FileRead::Status::Error) return fail(file.error);
  return true;
}

}  // namespace duemark
