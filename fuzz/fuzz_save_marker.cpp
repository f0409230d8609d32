/*
 * Hands each fuzzer input, whatever its size, straight to checkSaveMarker.
 */
#include "support/fuzz_bodies.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  duemark::test::checkSaveMarker(data, size);
  return 0;
}
