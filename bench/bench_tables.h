#pragma once
// The tables the in-process benchmarks work on.

#include <string>

#include "ledger/bill_table.h"
#include "ledger/data_file.h"

namespace duemark {

// Fixed-seed numbers for the benchmarks' tables: every run makes the same.
class BenchNumbers {
 public:
  explicit BenchNumbers(unsigned seed) : seed_(seed) {}
  unsigned next() {
    seed_ = seed_ * 1103515245u + 12345u;
    return (seed_ >> 8) & 0xFFFFu;
  }
  std::string name() {  // three capital letters
    std::string letters(3, ' ');
    for (char& letter : letters) letter = static_cast<char>('A' + next() % 26);
    return letters;
  }

 private:
  unsigned seed_;
};

// Bills spread over `years` years from the page's year on: one year puts
// about one in thirteen on the page (every cell overflows), a hundred years
// put a few on it (every cell is walked to the end). One in five is paid.
inline BillTable makeTable(int count, int years) {
  BillTable table;
  table.rows.clear();
  BenchNumbers numbers(12345);
  const auto next = [&numbers] { return numbers.next(); };
  for (int i = 0; i < count; ++i) {
    const float month = static_cast<float>(1 + next() % 12);
    const float day = static_cast<float>(1 + next() % 28);
    const float cents = static_cast<float>(next() % 100000);
    const float amount = (i % 5 == 4 ? -1.0f : 1.0f) * cents / 100.0f;
    const std::string name = numbers.name();
    const float year = static_cast<float>(1980 + (46 + next() % years) % 100);
    // Paid during the run, so the saved file (which the load benchmark reads) leaves them out.
    table.rows.push_back(Bill{name, amount, month, day, year, amount < 0});
  }
  return table;
}

// The bytes a save of the table writes, whole.
inline std::string savedBytes(const BillTable& table) {
  std::string bytes;
  saveBills(table, appendingTo(bytes));
  return bytes;
}

}  // namespace duemark
