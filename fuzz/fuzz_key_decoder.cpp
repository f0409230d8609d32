/*
 * Passes fuzzer inputs of up to 4096 bytes to checkKeyDecoder and skips longer ones.
 */
#include "support/fuzz_bodies.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 4096) return 0;
  duemark::test::checkKeyDecoder(data, size);
  return 0;
}
