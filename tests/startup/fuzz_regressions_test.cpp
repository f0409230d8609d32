/*
 * Hands each fuzz check body to replayAll with its input set's name, so they run as ordinary
 * tests.
 */
#include <gtest/gtest.h>

#include "support/fuzz_bodies.h"
#include "support/fuzz_replay.h"

namespace duemark::test {
namespace {

TEST(FuzzRegressions, DataFileInputs) { replayAll("data_file", checkDataFile); }
// Keep name and body paired: byte 0xF7 is an extended key here, end of input to checkKeyDecoder.
TEST(FuzzRegressions, KeySessionInputs) { replayAll("key_session", checkKeySession); }
TEST(FuzzRegressions, KeyDecoderInputs) { replayAll("key_decoder", checkKeyDecoder); }
TEST(FuzzRegressions, PaymentRecordInputs) { replayAll("payment_record", checkPaymentRecord); }
TEST(FuzzRegressions, SaveMarkerInputs) { replayAll("save_marker", checkSaveMarker); }

}  // namespace
}  // namespace duemark::test
