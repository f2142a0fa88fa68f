// No save test may touch the real data directory: before any test runs, the
// game's data path points into a temporary directory.
#include <gtest/gtest.h>

#include "SaveTestSupport.h"
#include "platform/persistence/DataDirectory.h"

namespace {

class TemporaryDataPath : public ::testing::Environment {
public:
    void SetUp() override {
        dir_ = std::make_unique<savetest::TempDir>();
        engine::SetDataPath(dir_->DataPath());
        setenv("BARNLOOP_DATA_DIR", dir_->DataPath().c_str(), 1);
    }
    void TearDown() override { dir_.reset(); }

private:
    std::unique_ptr<savetest::TempDir> dir_;
};

[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new TemporaryDataPath);

}  // namespace
