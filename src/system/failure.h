#pragma once
// The one way the programs speak on standard error: the whole message as
// "duemark: ...", and, on a failure, the exit status that the caller chose
// of the two below, as --help tells them apart.

#include <string_view>

namespace duemark {

// The run went but the answer is no: --due listed a bill past due or its
// balance went below zero, a request failed, --add or the lock refused.
inline constexpr int kExitRefused = 1;
// The words given cannot be run, or nothing could be done.
inline constexpr int kExitError = 2;

// Says `message`, for a note that does not end the run.
void say(std::string_view message);
// Says `message` and hands back `status`, for `return fail(...)`.
int fail(int status, std::string_view message);

}  // namespace duemark
