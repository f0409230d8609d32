#pragma once
// What the fuzzers check for one input, shared with the test that replays
// the inputs they once found. A broken rule aborts.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "support/load_checks.h"

namespace duemark::test {

// Loads the bytes as a data file, draws a page and saves it back: no crash,
// and no bill may be lost or split by the round trip.
void checkDataFile(const std::uint8_t* data, std::size_t size);

// Types the bytes as keys into a whole session from the title screen, on a
// small table of bills: no crash, and the screen model stays well formed.
void checkKeySession(const std::uint8_t* data, std::size_t size);

// Feeds the bytes to the key decoder as curses would hand them over (a few
// byte values stand for curses key codes and for the end of a read): no
// crash, every key well formed, never more keys than inputs, and input
// without Escape decoded character by character.
void checkKeyDecoder(const std::uint8_t* data, std::size_t size);

// Reads the bytes as a record of payments: no crash; every payment read
// writes back as a line that reads as the same payment, and a record made
// of those lines alone has nothing damaged.
void checkPaymentRecord(const std::uint8_t* data, std::size_t size);

// Reads the bytes as the marker of an interrupted save: no crash, and a
// text read as a marker is exactly the text that marker writes.
void checkSaveMarker(const std::uint8_t* data, std::size_t size);

}  // namespace duemark::test
