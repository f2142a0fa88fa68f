// A short fixed run of every level, its trace hashed and the hash pinned in
// tests/app/fixtures/golden-traces.txt. A change of behaviour, anywhere, changes
// some line of some trace and fails this test. When the change is intended,
// scripts/pin-golden-traces runs these runs again and writes the new hashes.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/TemporaryDataDirectory.h"

namespace fs = std::filesystem;

namespace {

const std::string kSource = BARNLOOP_SOURCE_DIR;
const std::string kPins = kSource + "/tests/app/fixtures/golden-traces.txt";

struct GoldenRun {
    double seconds = 10.0;
    std::string input = "-";  // a path below the source tree, or "-" for none
    std::string hash;
};

// FNV-1a, 64 bits: small, and the same on every machine.
std::string Fnv1a(const std::string& bytes) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (const unsigned char c : bytes) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

std::map<int, GoldenRun> ReadPins() {
    std::map<int, GoldenRun> pins;
    std::ifstream in(kPins);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        int level = 0;
        GoldenRun run;
        if (fields >> level >> run.seconds >> run.input >> run.hash) pins[level] = run;
    }
    return pins;
}

void WritePins(const std::map<int, GoldenRun>& pins) {
    std::ofstream out(kPins, std::ios::trunc);
    out << "# level  game-seconds  input  FNV-1a-64 of the trace   (written by scripts/pin-golden-traces)\n";
    for (const auto& [level, run] : pins) out << level << ' ' << run.seconds << ' ' << run.input << ' ' << run.hash << '\n';
}

int LevelCount() {
    std::ifstream in(kSource + "/levels/scenes.json");
    const nlohmann::json manifest = nlohmann::json::parse(in, nullptr, false);
    return manifest.is_object() ? static_cast<int>(manifest["scenes"].size()) - 1 : 0;
}

// The trace of one fixed run on fresh data; empty when the run failed.
std::string TraceOf(int level, const GoldenRun& run, const fs::path& dir) {
    const fs::path trace = dir / ("level" + std::to_string(level) + ".jsonl");
    std::ostringstream command;
    command << "BARNLOOP_CHECK_INVARIANTS=1 " BARNLOOP_BIN_DIR "/barnloop --headless --seed 7 --level " << level
            << " --seconds " << run.seconds << " --data-dir " << (dir / ("data" + std::to_string(level))).string()
            << " --trace " << trace.string();
    if (run.input != "-") command << " --input " << kSource << '/' << run.input;
    command << " >/dev/null 2>" << (dir / "stderr.txt").string();
    const int status = std::system(command.str().c_str());
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::ifstream err(dir / "stderr.txt");
        ADD_FAILURE() << command.str() << " failed:\n" << err.rdbuf();
        return {};
    }
    std::ifstream in(trace, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

}  // namespace

TEST(GoldenTrace, EveryLevelsFixedRunWritesThePinnedTrace) {
    testsupport::TemporaryDataDirectory scratch{"barnloop-golden", testsupport::TemporaryDataDirectory::Use::Plain};
    const bool pinning = std::getenv("BARNLOOP_PIN_GOLDEN_TRACES") != nullptr;
    std::map<int, GoldenRun> pins = ReadPins();
    const int levels = LevelCount();
    ASSERT_GT(levels, 0);
    for (int level = 1; level <= levels; ++level) {
        GoldenRun& run = pins[level];  // a level new to the list gets a bare run of its own
        const std::string trace = TraceOf(level, run, scratch.Path());
        ASSERT_FALSE(trace.empty()) << "level " << level;
        const std::string hash = Fnv1a(trace);
        if (pinning) {
            std::printf("level %d: %s -> %s\n", level, run.hash.empty() ? "(new)" : run.hash.c_str(), hash.c_str());
            run.hash = hash;
            continue;
        }
        EXPECT_EQ(hash, run.hash) << "level " << level << ": the trace of its fixed run changed. If the change of "
                                  << "behaviour is intended, run scripts/pin-golden-traces and commit the new hash.";
    }
    std::erase_if(pins, [levels](const auto& pin) { return pin.first > levels; });
    if (pinning) WritePins(pins);
}
