#pragma once
// Tables of bills for tests.

#include <utility>
#include <vector>

#include "ledger/bill_table.h"

namespace duemark::test {

// A table of these rows; no rows leave the empty row 0 a table always has.
inline BillTable tableOf(std::vector<Bill> rows) {
  BillTable table;
  if (!rows.empty()) table.rows = std::move(rows);
  return table;
}

}  // namespace duemark::test
