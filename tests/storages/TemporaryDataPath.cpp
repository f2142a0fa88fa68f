// Shelves save as they go: every test process of this folder writes into a
// fresh temporary data directory, removed at the end, never the real one.
// Fixture tests get one of their own besides (StorageFixture).
#include <gtest/gtest.h>

#include <memory>

#include "support/TemporaryDataDirectory.h"

namespace {

class TemporaryDataPath : public ::testing::Environment {
public:
    void SetUp() override { dir_ = std::make_unique<testsupport::TemporaryDataDirectory>("barnloop-storages"); }
    void TearDown() override { dir_.reset(); }

private:
    std::unique_ptr<testsupport::TemporaryDataDirectory> dir_;
};

[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new TemporaryDataPath);

}  // namespace
