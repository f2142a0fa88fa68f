// A fresh directory under the system's temporary directory, for one test or
// one test program, removed with all it holds when it goes.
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
#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/persistence/BackgroundWriter.h"
#include "platform/persistence/DataDirectory.h"
#include "platform/persistence/PreferenceStore.h"

namespace testsupport {

class TemporaryDataDirectory {
public:
    enum class Use { AsDataPath, Plain };

    // `prefix` names the directory: PREFIX-XXXXXX, made unique by mkdtemp.
    explicit TemporaryDataDirectory(std::string_view prefix, Use use = Use::AsDataPath) {
        std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
        if (!mkdtemp(pattern.data())) ADD_FAILURE() << "cannot make " << pattern;
        path_ = pattern;
        if (use == Use::AsDataPath) {
            previous_ = engine::DataPath();
            dataPath_ = true;
            engine::SetDataPath(path_.string());
        }
    }
    TemporaryDataDirectory(const TemporaryDataDirectory&) = delete;
    TemporaryDataDirectory& operator=(const TemporaryDataDirectory&) = delete;

    ~TemporaryDataDirectory() {
        if (dataPath_) {
            engine::Preferences().Flush();
            engine::SharedWriter().Flush();
            engine::SetDataPath(previous_);
        }
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
    std::string previous_;
    bool dataPath_ = false;
};

}  // namespace testsupport
