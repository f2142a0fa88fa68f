// What every benchmark that saves records needs: a data directory of its own
// and a main that removes it when the benchmarks are done, or one fresh
// directory per run (FreshData) for benchmarks that play a level from its start.
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "frame/save/Saver.h"
#include "platform/persistence/DataDirectory.h"
#include "platform/persistence/PreferenceStore.h"

namespace bench {

// Records go to a fresh directory beside the system's temporary files, never
// the user's data; made on first use, under `prefix`.
inline const std::string& DataPath(const char* prefix) {
    static const std::string path = [prefix] {
        std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
        if (!mkdtemp(pattern.data())) std::abort();
        engine::SetDataPath(pattern);
        return engine::DataPath();
    }();
    return path;
}

// Runs the registered benchmarks, writes out what is still pending (the
// preference keys, then the records) and removes the data directory if one
// was made.
inline int RunAndClean(int argc, char** argv, const char* prefix) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Preference keys still pending would be written at exit, into a directory made again for them.
    engine::Preferences().Flush();
    SaveSystem::Saver::Flush();
    std::error_code ec;
    std::filesystem::remove_all(DataPath(prefix), ec);
    return 0;
}

// A fresh data directory for one run (records and preferences of an earlier
// run would restore its purchases), removed when the run is over.
class FreshData {
public:
    explicit FreshData(const char* prefix) {
        std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
        if (!mkdtemp(pattern.data())) std::abort();
        path_ = pattern;
        engine::SetDataPath(path_);
    }
    ~FreshData() {
        engine::Preferences().Flush();
        SaveSystem::Saver::Flush();
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    FreshData(const FreshData&) = delete;
    FreshData& operator=(const FreshData&) = delete;
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

}  // namespace bench
