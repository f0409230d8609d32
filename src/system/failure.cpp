/*
 * Writes prefixed lines to stderr, passing the length because a string_view need not be
 * null-terminated.
 */
#include "system/failure.h"

#include <cstdio>

namespace duemark {

void say(std::string_view message) {
  std::fprintf(stderr, "duemark: %.*s\n", static_cast<int>(message.size()), message.data());
}

int fail(int status, std::string_view message) {
  say(message);
  return status;
}

}  // namespace duemark
