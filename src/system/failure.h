#pragma once
// The one way the programs speak on standard error: the whole message as
// "duemark: ...", and, on a failure, the exit status that the caller chose
// (1 or 2, as --help tells them apart).

#include <string_view>

namespace duemark {

// Says `message`, for a note that does not end the run.
void say(std::string_view message);
// Says `message` and hands back `status`, for `return fail(...)`.
int fail(int status, std::string_view message);

}  // namespace duemark
