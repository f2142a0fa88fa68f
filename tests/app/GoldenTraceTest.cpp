// A short fixed run of every level, its trace hashed and the hash pinned in
// tests/app/fixtures/golden-traces.txt. A change of behaviour, anywhere, changes
// some line of some trace and fails this test. A trace of a few thousand lines
// at most is kept as text beside its hash (golden-traces/level<N>.jsonl), so
// that a failure shows the first lines that differ. When the change is
// intended, scripts/pin-golden-traces runs these runs again and writes the new
// hashes and texts.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/TemporaryDataDirectory.h"

namespace fs = std::filesystem;

namespace {

const std::string kSource = BARNLOOP_SOURCE_DIR;
const std::string kPins = kSource + "/tests/app/fixtures/golden-traces.txt";
const fs::path kTexts = kSource + "/tests/app/fixtures/golden-traces";
// A trace of more lines is pinned by its hash alone.
constexpr std::size_t kLongestKeptTrace = 4000;
// How many differing lines a failure shows.
constexpr std::size_t kShownDifferences = 4;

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

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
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
    return ReadText(trace);
}

fs::path TextOf(int level) { return kTexts / ("level" + std::to_string(level) + ".jsonl"); }

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The first lines where `now` leaves `pinned`, numbered from 1.
std::string FirstDifferences(const std::string& pinned, const std::string& now) {
    const std::vector<std::string> was = Lines(pinned), is = Lines(now);
    std::size_t line = 0;
    while (line < was.size() && line < is.size() && was[line] == is[line]) ++line;
    std::ostringstream out;
    out << "first difference at line " << line + 1 << " (pinned " << was.size() << " lines, now " << is.size()
        << "):\n";
    for (std::size_t i = line; i < std::max(was.size(), is.size()) && i < line + kShownDifferences; ++i) {
        out << "  pinned " << i + 1 << ": " << (i < was.size() ? was[i] : "(none)") << "\n";
        out << "  now    " << i + 1 << ": " << (i < is.size() ? is[i] : "(none)") << "\n";
    }
    return out.str();
}

void PinText(int level, const std::string& trace) {
    if (Lines(trace).size() > kLongestKeptTrace) {
        fs::remove(TextOf(level));
        return;
    }
    fs::create_directories(kTexts);
    std::ofstream(TextOf(level), std::ios::binary | std::ios::trunc) << trace;
}

}  // namespace

TEST(GoldenTrace, EveryLevelsFixedRunWritesThePinnedTrace) {
    testsupport::TemporaryDirectory scratch{"barnloop-golden"};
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
            PinText(level, trace);
            continue;
        }
        const bool kept = fs::exists(TextOf(level));
        const std::string pinned = kept ? ReadText(TextOf(level)) : std::string();
        if (kept) {
            EXPECT_EQ(Fnv1a(pinned), run.hash) << TextOf(level) << " is not the trace its hash was pinned from";
        }
        EXPECT_EQ(hash, run.hash) << "level " << level << ": the trace of its fixed run changed. If the change of "
                                  << "behaviour is intended, run scripts/pin-golden-traces and commit the new hash"
                                  << (kept ? " and text.\n" + FirstDifferences(pinned, trace) : ".");
    }
    std::erase_if(pins, [levels](const auto& pin) { return pin.first > levels; });
    if (pinning) {
        WritePins(pins);
        for (int gone = levels + 1; fs::exists(TextOf(gone)); ++gone) fs::remove(TextOf(gone));
    }
}
