/*
 * Passes fuzzer inputs of at most 65536 bytes to checkServerTasks.
 */
#include "support/task_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 65536) return 0;
  duemark::test::checkServerTasks(data, size);
  return 0;
}
