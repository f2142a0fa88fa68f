// Shelves save as they go: every test process of this folder writes into a
// fresh temporary data directory, removed at the end, never the real one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "frame/save/Saver.h"
#include "platform/persistence/DataDirectory.h"

namespace {

class TemporaryDataPath : public ::testing::Environment {
public:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "barnloop-storages-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        engine::SetDataPath(dir_.string());
    }
    void TearDown() override {
        SaveSystem::Saver::Flush();
        std::filesystem::remove_all(dir_);
    }

private:
    std::filesystem::path dir_;
};

[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new TemporaryDataPath);

}  // namespace
