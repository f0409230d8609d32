#pragma once
// A server's text as it may be shown on a terminal.

#include <cstddef>
#include <string>
#include <string_view>

namespace duemark {

// Printable ASCII as it is, a backslash doubled, every other byte as \xNN,
// and no more than `limit` bytes of the text ("..." after a cut), so that a
// server can neither move the cursor nor flood the screen.
std::string terminalText(std::string_view text, std::size_t limit = 200);

}  // namespace duemark
