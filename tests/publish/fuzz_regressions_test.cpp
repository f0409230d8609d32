#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/listing_checks.h"

namespace duemark::test {
namespace {

// Every listing the fuzzer once broke the publisher with, and the seeds.
TEST(FuzzRegressions, DavListingInputs) {
  namespace fs = std::filesystem;
  const fs::path root = fs::path(DUEMARK_TEST_DATA) / ".." / ".." / "fuzz";
  int replayed = 0;
  for (const char* kind : {"corpus", "regressions"}) {
    const fs::path dir = root / kind / "dav_listing";
    if (!fs::exists(dir)) continue;
    for (const auto& entry : fs::directory_iterator(dir)) {
      std::ifstream in(entry.path(), std::ios::binary);
      const std::string bytes((std::istreambuf_iterator<char>(in)), {});
      SCOPED_TRACE(entry.path().string());
      checkDavListing(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
      ++replayed;
    }
  }
  EXPECT_GT(replayed, 0) << "no inputs found under " << root;
}

}  // namespace
}  // namespace duemark::test
