/*
 * Compares SystemClock with the date command and with its own earlier readings.
 */
#include "platform/system_clock.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>

namespace duemark {
namespace {

// Returns an empty string when the command cannot be started or prints nothing. fgets keeps the
// line end, so it is stripped before comparing.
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
  // A second mismatch cannot be blamed on midnight, so one retry is enough.
  if (mine != theirs) {  // midnight passed between the two
    mine = clock.systemDate();
    theirs = dateCommand();
  }
  EXPECT_TRUE(std::regex_match(mine, std::regex("[01][0-9]-[0-3][0-9]-[0-9]{4}"))) << mine;
  EXPECT_EQ(mine, theirs);
}

TEST(SystemClock, SleepAdvancesTheMonotonicSeconds) {
  SystemClock clock;
  const double start = clock.seconds();
  clock.sleepSeconds(0.05);
  const double after = clock.seconds();
  // Only a lower bound holds, since a sleep may overrun.
  EXPECT_GE(after - start, 0.05);
  clock.sleepSeconds(-1.0);  // nothing to wait for
  EXPECT_GE(clock.seconds(), after);
}

}  // namespace
}  // namespace duemark
