// Fresh directories under the system's temporary directory, removed with all
// they hold when they go: the one helper of the tests for scratch files and
// data directories.
//
//   testsupport::TemporaryDirectory scratch{"barnloop-golden"};  // files of one test
//   std::string trace = scratch.File("trace.jsonl");
//
//   testsupport::TemporaryDataDirectory data{"barnloop-npc"};  // now the data path
//   Engine engine;                                               // declared after it
//
// As the data path it must outlive every engine and scene of the test:
// objects destroyed with their scene still save records and set preference
// keys, and a store left with unwritten keys would write them (recreating the
// directory) as soon as the data path changes or the program ends. So it is
// declared before them, and when it goes it first writes out what is still
// pending (the preference store, then the background writer), then gives the
// previous data path back, and only then removes the directory.
//
// A test program whose every test saves as it goes (storages, saves) points
// the data path into one for the whole run with TemporaryDataPathForEveryTest.
#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/persistence/BackgroundWriter.h"
#include "platform/persistence/DataDirectory.h"
#include "platform/persistence/PreferenceStore.h"

namespace testsupport {

class TemporaryDirectory {
public:
    // `prefix` names the directory: PREFIX-XXXXXX, made unique by mkdtemp.
    explicit TemporaryDirectory(std::string_view prefix = "barnloop-test") {
        std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
        if (!mkdtemp(pattern.data())) ADD_FAILURE() << "cannot make " << pattern;
        path_ = pattern;
    }
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

    ~TemporaryDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }

    const std::filesystem::path& Path() const { return path_; }
    std::string File(const std::string& name) const { return (path_ / name).string(); }
    // The path with its trailing separator, as a data path is written.
    std::string DataPath() const { return path_.string() + "/"; }

private:
    std::filesystem::path path_;
};

class TemporaryDataDirectory : public TemporaryDirectory {
public:
    explicit TemporaryDataDirectory(std::string_view prefix) : TemporaryDirectory(prefix), previous_(engine::DataPath()) {
        engine::SetDataPath(Path().string());
    }

    ~TemporaryDataDirectory() {
        engine::Preferences().Flush();
        engine::SharedWriter().Flush();
        engine::SetDataPath(previous_);
    }

private:
    std::string previous_;
};

// The data path of a whole test program, also named in BARNLOOP_DATA_DIR for
// the programs its tests start. Registered once per program:
//   [[maybe_unused]] auto* const environment =
//       ::testing::AddGlobalTestEnvironment(new testsupport::TemporaryDataPathForEveryTest("barnloop-saves"));
class TemporaryDataPathForEveryTest : public ::testing::Environment {
public:
    explicit TemporaryDataPathForEveryTest(std::string prefix) : prefix_(std::move(prefix)) {}

    void SetUp() override {
        dir_ = std::make_unique<TemporaryDataDirectory>(prefix_);
        setenv("BARNLOOP_DATA_DIR", dir_->DataPath().c_str(), 1);
    }
    void TearDown() override { dir_.reset(); }

private:
    std::string prefix_;
    std::unique_ptr<TemporaryDataDirectory> dir_;
};

}  // namespace testsupport
