#pragma once
// Text from outside, a server's answer or a word typed on the command line,
// as it may be shown on a terminal.

#include <cstddef>
#include <string>
#include <string_view>

namespace duemark {

// Printable ASCII as it is, a backslash doubled, every other byte as \xNN,
// and no more than `limit` bytes of the text ("..." after a cut), so that
// neither a server nor a word repeated in a message can move the cursor or
// flood the screen.
std::string terminalText(std::string_view text, std::size_t limit = 200);
// The same between single quotes, as a message names a word it repeats:
// 'a\x1b[2J'.
std::string quotedText(std::string_view text, std::size_t limit = 200);

}  // namespace duemark
