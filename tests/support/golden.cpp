/*
 * Compares text byte for byte with a stored file, or, when the environment asks for it, writes the
 * text there and compares nothing.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "support/harness.h"

namespace duemark::test {

void expectGolden(const std::string& actual, const std::string& goldenName) {
  std::string path = std::string(DUEMARK_TEST_DATA) + "/golden/" + goldenName;
  const char* update = std::getenv("DUEMARK_UPDATE_GOLDEN");
  if (update && std::string(update) == "1") {
    std::ofstream(path, std::ios::binary) << actual;
    return;
  }
  std::ifstream in(path, std::ios::binary);
  // A failed assertion returns from this function only, so the calling test runs on.
  ASSERT_TRUE(in) << "missing golden file " << path
                  << " (run with DUEMARK_UPDATE_GOLDEN=1 once, then read it)";
  std::stringstream expected;
  expected << in.rdbuf();
  EXPECT_EQ(actual, expected.str()) << "golden " << goldenName;
}

}  // namespace duemark::test
