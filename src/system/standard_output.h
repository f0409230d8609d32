#pragma once
// A report's way to standard output.

#include <string_view>

#include "ports/result.h"

namespace duemark {

// All of `text` to standard output, or why not.
Result writeAll(std::string_view text);

// A large report reaches a pipe's reader sooner when the pipe holds more
// than its default 64 KiB: the writer then waits for the reader far less
// often. Nothing is lost if the pipe cannot grow.
void widenPipe();

}  // namespace duemark
