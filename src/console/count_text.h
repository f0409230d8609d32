#pragma once
// A count typed on a command line: the days of a report, the bills of a
// repeat, the publisher's socket.

#include <cstddef>
#include <optional>
#include <string_view>

#include "console/decimal_digits.h"

namespace duemark {

// `text` read as a count: digits only, at most `maxDigits` of them (leading
// zeros count), the value at most `most`; nothing for any other text.
std::optional<int> parseCount(std::string_view text, std::size_t maxDigits, int most);

}  // namespace duemark
