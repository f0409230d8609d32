#pragma once
// The data file format: one bill a line, "NAME, amount , month , day , year "
// ended by CR LF; Ctrl-Z after the last line; 128-byte blocks.

#include <string>
#include <string_view>

#include "ledger/bill_table.h"

namespace duemark {

BillTable loadBills(std::string_view fileBytes);
// The lines of every row whose amount is not negative, in row order.
std::string billLines(const BillTable& table);
// billLines closed as a data file (Ctrl-Z and filler).
std::string saveBills(const BillTable& table);

}  // namespace duemark
