/*
 * Checks that text shown on the terminal has its control and high bytes escaped and is cut at a
 * length limit, with "..." marking the cut.
 */
#include "console/terminal_text.h"

#include <gtest/gtest.h>

#include <string>

namespace duemark {
namespace {

TEST(TerminalText, ControlAndHighBytesShownEscaped) {
  EXPECT_EQ(terminalText("Insufficient Storage"), "Insufficient Storage");
  // The explicit 13 keeps the final NUL.
  EXPECT_EQ(terminalText(std::string("a\x1b[2J\r\n\x7f\xc3\xa9\\b\0", 13)),
            "a\\x1b[2J\\x0d\\x0a\\x7f\\xc3\\xa9\\\\b\\x00");
}

TEST(TerminalText, BoundedInLength) {
  EXPECT_EQ(terminalText(std::string(300, 'x')), std::string(200, 'x') + "...");
  EXPECT_EQ(terminalText("abcdef", 3), "abc...");
  EXPECT_EQ(terminalText("abc", 3), "abc");
}

}  // namespace
}  // namespace duemark
