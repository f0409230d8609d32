/*
 * Checks parseCount against a table of texts, where an empty optional stands for a refused text.
 */
#include "console/count_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace duemark {
namespace {

TEST(CountText, DigitsOnlyWithinTheDigitsAndTheMost) {
  struct Case {
    std::string_view text;
    std::size_t maxDigits;
    int most;
    std::optional<int> count;
  };
  // Leading zeros use up the digit limit, so "0120" fails at three digits although 120 is allowed.
  // Eleven nines exceed a 32-bit int and must be refused, not wrapped.
  const Case cases[] = {
      {"0", 4, 3650, 0},          {"3650", 4, 3650, 3650}, {"0060", 4, 60, 60},
      {"3651", 4, 3650, {}},      {"00001", 4, 3650, {}},  {"", 4, 3650, {}},
      {"-1", 4, 3650, {}},        {"+1", 4, 3650, {}},     {"7x", 4, 3650, {}},
      {" 7", 4, 3650, {}},        {"120", 3, 120, 120},    {"0120", 3, 120, {}},
      {"99999999999", 11, 5, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(parseCount(c.text, c.maxDigits, c.most), c.count) << "'" << c.text << "'";
}

}  // namespace
}  // namespace duemark
