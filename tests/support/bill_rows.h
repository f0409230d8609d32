#pragma once
// Tables of bills for tests.

#include <gtest/gtest.h>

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

// The table holds these rows: their names and the five numbers as stored.
inline void expectRows(const BillTable& table, const std::vector<Bill>& rows) {
  ASSERT_EQ(table.rows.size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Bill& got = table.rows[i];
    EXPECT_EQ(got.name, rows[i].name) << "row " << i;
    EXPECT_EQ(got.amount, rows[i].amount) << "row " << i;
    EXPECT_EQ(got.month(), rows[i].month()) << "row " << i;
    EXPECT_EQ(got.day(), rows[i].day()) << "row " << i;
    EXPECT_EQ(got.year(), rows[i].year()) << "row " << i;
  }
}

}  // namespace duemark::test
