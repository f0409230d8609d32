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

bool startLockedRun(LockedRun& run) {
  run.lock.emplace(run.store.lockDirectory());
  if (!run.lock->held()) return fail(run.lock->error());
  if (const std::string busy = run.store.lockFile(); !busy.empty()) return fail(busy);
  run.store.removeStaleTemporaries();

  const std::optional<CalendarDate> systemDate = systemToday(run.clock);
  if (!systemDate) return false;  // said already
  run.today = *systemDate;

  // Parsed as it is read: the file's bytes are never held whole.
  BillTable& bills = run.bills;
  const FileRead file =
      run.store.readWith([&bills](ByteSource& bytes) { bills = loadBills(bytes); });
  if (file.status == FileRead::Status::Error) return fail(file.error);
  return true;
}

}  // namespace duemark
