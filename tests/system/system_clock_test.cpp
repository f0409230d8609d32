/*
 * Checks SystemClock against the machine it runs on: the date against the date command, and
 * sleeping against the clock's own seconds.
 */
#include "system/system_clock.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace duemark {
namespace {

// Returns "" if the command cannot be started or prints nothing, which then fails the comparison
// with the clock's date.
std::string dateCommand() {
  FILE* pipe = popen("date +%m-%d-%Y", "r");
  if (pipe == nullptr) return "";
  char text[64] = {};
  const bool ok = std::fgets(text, sizeof text, pipe) != nullptr;
  pclose(pipe);
  std::string date = ok ? text : "";
  while (!date.empty() && (date.back() == '\n' || date.back() == '\r')) date.pop_back();
  return date;
}

TEST(SystemClock, SystemDateIsTheLocalDateAsDateShowsIt) {
  SystemClock clock;
  std::string mine = clock.systemDate();
  std::string theirs = dateCommand();
  // One retry is enough, since the next midnight is a day away.
  if (mine != theirs) {  // midnight passed between the two
    mine = clock.systemDate();
    theirs = dateCommand();
  }
  // MM-DD-YYYY: digits everywhere but the two dashes.
  ASSERT_EQ(mine.size(), 10u) << mine;
  for (std::size_t i = 0; i < mine.size(); ++i) {
    if (i == 2 || i == 5) {
      EXPECT_EQ(mine[i], '-') << mine;
    } else {
      EXPECT_TRUE(mine[i] >= '0' && mine[i] <= '9') << mine;
    }
  }
  EXPECT_EQ(mine, theirs);
}

TEST(SystemClock, SleepAdvancesTheMonotonicSeconds) {
  SystemClock clock;
  const double start = clock.seconds();
  clock.sleepSeconds(0.05);
  const double after = clock.seconds();
  // Only a lower bound is checked, because a busy machine may wake the sleeper late.
  EXPECT_GE(after - start, 0.05);
  clock.sleepSeconds(-1.0);  // nothing to wait for
  EXPECT_GE(clock.seconds(), after);
}

}  // namespace
}  // namespace duemark
