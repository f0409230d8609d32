#pragma once
// The data file format: one bill a line, "NAME, amount , month , day , year "
// ended by CR LF; Ctrl-Z after the last line; 128-byte blocks.

#include <string>
#include <string_view>

#include "ledger/bill_table.h"
#include "ledger/data_items.h"
#include "ports/text_sink.h"

namespace duemark {

inline constexpr std::size_t kLoadBlock = 64 * 1024;  // bytes read at a time

// Each line is one row, also in a hand-edited file: fields a line lacks read
// as empty text or 0, fields beyond the fifth are passed over, LF alone ends
// a line as CR LF does, and a last line without a line end is a row. A line
// of nothing but blanks is none; a file without rows gives the empty row 0.
// The file is read a block at a time, in one pass, so that the whole of it
// is never in memory. Only a line longer than a block makes the buffer
// grow. A read that fails ends the load early; the source knows why.
BillTable loadBills(ByteSource& file, std::size_t blockSize = kLoadBlock);
// The lines of every row whose amount is not negative, in row order: what
// the printer gets.
std::string billLines(const BillTable& table);
// The lines of every row not marked paid during this run (a negative amount
// read from the file is kept), closed as a data file (Ctrl-Z and filler),
// handed to `sink` a piece at a time; false once it refused one.
bool saveBills(const BillTable& table, const TextSink& sink);

}  // namespace duemark
