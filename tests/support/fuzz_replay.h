#pragma once
// The tests that replay the fuzzers' inputs.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace duemark::test {

// Every input a fuzzer once broke the program with, and the seeds, of the
// target `folder`, replayed through `check`.
inline void replayAll(const char* folder, void (*check)(const std::uint8_t*, std::size_t)) {
  namespace fs = std::filesystem;
  const fs::path root = fs::path(DUEMARK_TEST_DATA) / ".." / ".." / "fuzz";
  int replayed = 0;
  for (const char* kind : {"corpus", "regressions"}) {
    fs::path dir = root / kind / folder;
    if (!fs::exists(dir)) continue;
    for (const auto& entry : fs::directory_iterator(dir)) {
      std::ifstream in(entry.path(), std::ios::binary);
      std::string bytes((std::istreambuf_iterator<char>(in)), {});
      SCOPED_TRACE(entry.path().string());
      check(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
      ++replayed;
    }
  }
  EXPECT_GT(replayed, 0) << "no inputs found under " << root;
}

}  // namespace duemark::test
