#pragma once
// Checks that the data file's two ways of reading give the same bills, for
// the fuzzers and for the tests that replay what they found.

#include <cstddef>
#include <string>
#include <string_view>

#include "ledger/bill_table.h"

namespace duemark::test {

// The bytes a save of the table writes, whole.
std::string savedBytes(const BillTable& table);

// The bills of a file's bytes, loaded as the program loads a file: through
// a byte source.
BillTable loadBytes(std::string_view bytes);

// Loads the bytes as the block loader does, `block` bytes at a time from a
// source that hands over at most `piece` bytes a read, and compares the
// table with loadBills of the whole bytes: "" when they are the same bit for
// bit, else the first difference. Also "" only when the table fits the room
// the first pass counted, so that it was never moved while loading.
std::string blockLoadDifference(std::string_view bytes, std::size_t block, std::size_t piece);

// Reads a record at every line start of the bytes with the one-pass reader
// of the common line and, where it takes the line, item by item: "" when
// both give the same name, numbers (bit for bit) and end, else the first
// difference.
std::string plainRecordDifference(std::string_view bytes);

// The same stored date, bit for bit (a NaN too).
bool sameStoredDate(const Bill& a, const Bill& b);

}  // namespace duemark::test
