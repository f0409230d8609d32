/*
 * Hands each of two named input sets, dav_listing and server_tasks, to replayAll with its own
 * check function.
 */
#include <gtest/gtest.h>

#include "support/fuzz_replay.h"
#include "support/listing_checks.h"
#include "support/task_checks.h"

namespace duemark::test {
namespace {

TEST(FuzzRegressions, DavListingInputs) { replayAll("dav_listing", checkDavListing); }

TEST(FuzzRegressions, ServerTasksInputs) { replayAll("server_tasks", checkServerTasks); }

}  // namespace
}  // namespace duemark::test
