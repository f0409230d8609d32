#pragma once
// What the fuzzer of the server's listing checks for one input, shared with
// the test that replays the inputs it once found. A broken rule aborts.

#include <cstddef>
#include <cstdint>

namespace duemark::test {

// Reads the bytes as a multistatus answer and each resource's text as the
// publisher does: no crash; an answer read is one with no error, one
// refused has an error and no resources; every name found is a member; a
// resource is ours only under its UID's name; no step deletes another's or
// sends back an ETag that could break a header; read as the answer to a
// PUT, it says "done" only with a 200, 201 or 204 inside.
void checkDavListing(const std::uint8_t* data, std::size_t size);

}  // namespace duemark::test
