// The page's colours as the real terminal shows them.

#include <gtest/gtest.h>

#include "calendar/page_layout.h"
#include "terminal/terminal_mapping.h"

namespace duemark {
namespace {

// Without colours the page's states are told apart by attributes; the
// terminal's own colours (pair 0) show everything.
TEST(TerminalColor, WithoutColoursTheRolesBecomeAttributes) {
  auto onBlue = [](int foreground) { return static_cast<std::uint8_t>(0x10 + foreground); };
  const CellStyle plain{7, 0, false, false, false};
  const CellStyle bold{7, 0, true, false, false};
  const CellStyle reverse{7, 0, false, false, true};
  for (int colors : {0, 2}) {
    EXPECT_EQ(styleOf(onBlue(kColorPastDue), colors), reverse) << colors;
    EXPECT_EQ(styleOf(onBlue(kColorOutstanding), colors), bold) << colors;  // and today's label
    EXPECT_EQ(styleOf(onBlue(kColorPaid), colors), plain) << colors;
    EXPECT_EQ(styleOf(onBlue(kColorPlain), colors), plain) << colors;
    EXPECT_EQ(styleOf(0x35, colors), reverse) << colors;  // the cursor marker
    EXPECT_EQ(styleOf(0x97, colors), (CellStyle{7, 0, false, true, false})) << colors;
    EXPECT_EQ(styleOf(0x96, colors), (CellStyle{7, 0, true, true, false})) << colors;
    EXPECT_EQ(styleOf(0x1F, colors), bold) << colors;  // bright white stays bright
  }
  // With colours nothing is reversed.
  EXPECT_EQ(styleOf(onBlue(kColorPastDue), 8), (CellStyle{1, 4, false, false, false}));
}

}  // namespace
}  // namespace duemark
