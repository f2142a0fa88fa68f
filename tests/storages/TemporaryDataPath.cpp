// Shelves save as they go: every test process of this folder writes into a
// fresh temporary data directory, removed at the end, never the real one.
// Fixture tests get one of their own besides (StorageFixture).
#include "support/TemporaryDataDirectory.h"

namespace {

[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new testsupport::TemporaryDataPathForEveryTest("barnloop-storages"));

}  // namespace
