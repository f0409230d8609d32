#include "terminal/too_small_message.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace duemark {
namespace {

using Lines = std::vector<std::string>;

TEST(TooSmallMessage, BreaksBetweenWordsCutsLongWordsAndKeepsToTheRows) {
  struct Case {
    int columns, rows;
    Lines lines;
  };
  const Case cases[] = {
      {79,
       24,
       {"DUEMARK needs a terminal of at least 80x24;", "this one is 79x24.", "",
        "Make the window larger to go on."}},
      {20,
       10,
       {"DUEMARK needs a", "terminal of at least", "80x24;", "this one is 20x10.", "",
        "Make the window", "larger to go on."}},
      // "80x24;" is cut where no line holds it whole; rows run out first.
      {4, 5, {"DUEM", "ARK", "need", "s a", "term"}},
      {80, 2, {"DUEMARK needs a terminal of at least 80x24;", "this one is 80x2."}},
      {0, 0, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tooSmallMessage(c.columns, c.rows), c.lines) << c.columns << "x" << c.rows;
  }
}

}  // namespace
}  // namespace duemark
