/*
 * Prints a message to standard error and returns the caller's status.
 */
#include "app/failure.h"

#include <cstdio>

namespace duemark {

int fail(int status, std::string_view message) {
  // The length is passed because a string_view need not end in a null.
  std::fprintf(stderr, "duemark: %.*s\n", static_cast<int>(message.size()), message.data());
  return status;
}

}  // namespace duemark
