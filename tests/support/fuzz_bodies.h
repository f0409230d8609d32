#pragma once
// What the fuzzers check for one input, shared with the test that replays
// the inputs they once found. A broken rule aborts.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace duemark::test {

// Loads the bytes as a data file, draws a page and saves it back: no crash,
// and no bill may be lost or split by the round trip.
void checkDataFile(const std::uint8_t* data, std::size_t size);

// Loads the bytes as the block loader does, `block` bytes at a time from a
// source that hands over at most `piece` bytes a read, and compares the
// table with loadBills of the whole bytes: "" when they are the same bit for
// bit, else the first difference. Also "" only when the table fits the room
// the first pass counted, so that it was never moved while loading.
std::string blockLoadDifference(std::string_view bytes, std::size_t block, std::size_t piece);

// Reads a record at every line start of the bytes with the one-pass reader
// of the common line and, where it takes the line, item by item: "" when
// both give the same name, numbers (bit for bit) and end, else the first
// difference.
std::string plainRecordDifference(std::string_view bytes);

// Types the bytes as keys into a whole session from the title screen, on a
// small table of bills: no crash, and the screen model stays well formed.
void checkKeySession(const std::uint8_t* data, std::size_t size);

// Feeds the bytes to the key decoder as curses would hand them over (a few
// byte values stand for curses key codes and for the end of a read): no
// crash, every key well formed, never more keys than inputs, and input
// without Escape decoded character by character.
void checkKeyDecoder(const std::uint8_t* data, std::size_t size);

}  // namespace duemark::test
