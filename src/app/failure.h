#pragma once
// The one way the program ends on a failure: the whole message on standard
// error, as "duemark: ...", and the exit status that the caller chose (1 or
// 2, as --help tells them apart).

#include <string_view>

namespace duemark {

// Says `message` and hands back `status`, for `return fail(...)`.
int fail(int status, std::string_view message);

}  // namespace duemark
