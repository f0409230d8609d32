#pragma once
// The bill table handed over to the process's end: freeing 100,000 rows one
// by one just before the exit frees them all at once would only cost time.

#include "ledger/bill_table.h"

namespace duemark {

// Keeps `table` (the one kept before it is freed then). It holds nothing
// that must be flushed or closed.
void keepUntilExit(BillTable&& table);

}  // namespace duemark
