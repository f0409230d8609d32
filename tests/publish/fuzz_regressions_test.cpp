/*
 * Hands checkDavListing to replayAll under the name dav_listing, as one test.
 */
#include <gtest/gtest.h>

#include "support/fuzz_replay.h"
#include "support/listing_checks.h"

namespace duemark::test {
namespace {

TEST(FuzzRegressions, DavListingInputs) { replayAll("dav_listing", checkDavListing); }

}  // namespace
}  // namespace duemark::test
