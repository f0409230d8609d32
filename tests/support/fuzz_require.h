#pragma once
// The fuzz checks' one way to fail (the fuzz targets link no GoogleTest).

#include <cstdio>
#include <cstdlib>

namespace duemark::test {

// A broken rule ends the process, as a fuzzer wants it.
inline void require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "broken: %s\n", what);
  std::abort();
}

}  // namespace duemark::test
