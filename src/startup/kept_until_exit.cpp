#include "startup/kept_until_exit.h"

#include <utility>

namespace duemark {

void keepUntilExit(BillTable&& table) {
  // Never destroyed, and reachable from here, so no leak check counts it.
  static BillTable* const kept = new BillTable;
  *kept = std::move(table);
}

}  // namespace duemark
