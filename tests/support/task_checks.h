#pragma once
// What the fuzzer of the server's tasks checks for one input, shared with
// the test that replays the inputs it once found. A broken rule aborts.

#include <cstddef>
#include <cstdint>

namespace duemark::test {

// Reads the bytes as a task's text and as a task list's listing, as a sync
// does: no crash; the same text reads the same; a due day is eight digits;
// a completed day is a real one; every tick crosses the pipe to duemark
// whole; with no tasks to keep, only our own tasks are deleted, each with
// an ETag that may be sent back.
void checkServerTasks(const std::uint8_t* data, std::size_t size);

}  // namespace duemark::test
