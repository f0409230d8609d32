#pragma once
// What the fuzzer of the server's listing checks for one input, shared with
// the test that replays the inputs it once found. A broken rule aborts.

#include <cstddef>
#include <cstdint>

namespace duemark::test {

// Reads the bytes as a multistatus answer and each resource's text as the
// publisher does: no crash; an answer read is one with no error, one
// refused has an error and no resources; every name found is a member.
void checkDavListing(const std::uint8_t* data, std::size_t size);

}  // namespace duemark::test
