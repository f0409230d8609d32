#pragma once
// The tables the in-process benchmarks work on.

#include <string>

#include "ledger/bill_table.h"

namespace duemark {

// Bills spread over `years` years from the page's year on: one year puts
// about one in thirteen on the page (every cell overflows), a hundred years
// put a few on it (every cell is walked to the end). One in five is paid.
inline BillTable makeTable(int count, int years) {
  BillTable table;
  table.rows.clear();
  unsigned seed = 12345;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) & 0xFFFFu;
  };
  for (int i = 0; i < count; ++i) {
    const float month = static_cast<float>(1 + next() % 12);
    const float day = static_cast<float>(1 + next() % 28);
    const float cents = static_cast<float>(next() % 100000);
    const float amount = (i % 5 == 4 ? -1.0f : 1.0f) * cents / 100.0f;
    const std::string name = {static_cast<char>('A' + next() % 26),
                              static_cast<char>('A' + next() % 26),
                              static_cast<char>('A' + next() % 26)};
    const float year = static_cast<float>(1980 + (46 + next() % years) % 100);
    // Paid during the run, so the saved file (which the load benchmark reads) leaves them out.
    table.rows.push_back(Bill{name, amount, month, day, year, amount < 0});
  }
  return table;
}

}  // namespace duemark
