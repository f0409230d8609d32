#pragma once
// The data file reader's quick way through the common line, apart only so
// that its test can hold it against the item-by-item way. Included by
// data_items.cpp and that test alone.

#include <cstddef>
#include <string_view>

#include "ledger/data_items.h"

namespace duemark {

// Just past the last CR or LF of the bytes, 0 without one: no line the
// quick way takes lies past it.
std::size_t endOfLines(std::string_view bytes);

// The common line, "NAME, 495.95 , 12 , 8 , 2026 " and its line end, read
// at `at` in one pass: a name without blanks, quotes, commas or line ends,
// then four plain numbers of up to seven digits and a point. The same as
// the text item and the four number items give, which read any other line:
// for that one it returns false and leaves `at` alone. `linesEnd` is
// endOfLines(bytes).
bool readPlainRecord(std::string_view bytes, std::size_t linesEnd, std::size_t& at,
                     DataFileReader::Record& record);

}  // namespace duemark
