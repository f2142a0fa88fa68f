// No save test may touch the real data directory: before any test runs, the
// game's data path points into a temporary directory, and so does
// BARNLOOP_DATA_DIR for the tools the tests start.
#include "support/TemporaryDataDirectory.h"

namespace {

[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new testsupport::TemporaryDataPathForEveryTest("barnloop-saves"));

}  // namespace
