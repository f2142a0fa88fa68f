// The game's own runs: what the reporters write to the trace and the analytics
// log, and what never reaches any file.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/TemporaryDataDirectory.h"

namespace {

namespace fs = std::filesystem;

// A status of -1 means there is no exit code: the pipe did not open, or the process did not end by
// exiting.
struct GameRun {
    int status = -1;
    std::string output;  // stdout and stderr
};

// Runs the game through the shell and waits for it. The environment text stands before the
// program, so the shell applies NAME=value to this one command. Arguments are pasted in as they
// are, which is why callers put single quotes around paths. Stderr is merged into stdout, so one
// string holds all that was printed.
GameRun Barnloop(const std::string& environment, const std::string& arguments) {
    const std::string command =
        environment + " " + std::string(BARNLOOP_BIN_DIR) + "/barnloop --headless --level 1 " + arguments + " 2>&1";
    GameRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    // Reads until end of file before closing; a pipe closed early could cut the game off in the
    // middle of a write.
    char buffer[4096];
    while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, n);
    // pclose returns a wait status, not an exit code. A game killed by a signal gives -1 here, so
    // a check for 0 fails on a crash too.
    const int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

// A file that cannot be opened reads as empty text, without an error.
std::string Slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// A line that is not JSON makes parse throw, which fails the test; a missing file gives an empty
// list.
std::vector<nlohmann::json> JsonLines(const fs::path& file) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

TEST(AnalyticsRun, LevelCountGoesOnAcrossLaunchesAndTheLoopCountStartsAgain) {
    testsupport::TemporaryDirectory dir("barnloop-analytics-run");
    // Both launches share this data directory, which carries the level count over, while each
    // writes a log of its own.
    const fs::path data = dir.Path() / "data";
    fs::create_directories(data);
    for (int launch = 1; launch <= 2; ++launch) {
        SCOPED_TRACE(launch);
        const fs::path log = dir.Path() / ("analytics" + std::to_string(launch) + ".jsonl");
        const GameRun run = Barnloop("", "--seconds 2 --data-dir '" + data.string() + "' --analytics-log '" + log.string() + "'");
        ASSERT_EQ(run.status, 0) << run.output;
        // The level's own events; its quest chain reports its stages beside them.
        std::vector<nlohmann::json> lines;
        for (const nlohmann::json& line : JsonLines(log)) {
            const std::string event = line["event"];
            // rfind from position 0 can match at the very start only, so this is a prefix test.
            if (event.rfind("level_", 0) == 0) lines.push_back(line);
        }
        ASSERT_EQ(lines.size(), 2u) << Slurp(log);
        EXPECT_EQ(lines[0]["service"], "A");
        EXPECT_EQ(lines[0]["event"], "level_start");
        EXPECT_EQ(lines[0]["params"]["level_name"], "Level1");
        // The count equals the launch number, 1 and then 2; the loop below is 1 both times, since
        // it belongs to the process.
        EXPECT_EQ(lines[0]["params"]["level_count"], launch);
        EXPECT_EQ(lines[0]["params"]["level_loop"], 1);
        EXPECT_EQ(lines[1]["event"], "level_finish");
        EXPECT_EQ(lines[1]["params"]["result"], "game_closed");
        EXPECT_EQ(lines[1]["params"]["time"], 1) << "the level ran from 0.6 s to 2 s of the run";
    }
}

// Wherever service B's key comes from, no file the game writes holds it, nor
// anything it prints.
TEST(AnalyticsRun, ServiceBsKeyIsNeverWritten) {
    const std::string key = "c0ffee00c0ffee00c0ffee00c0ffee00";
    const std::string shipped = "5c0e7d18fa93b26e40d1c8a7f3e96b25";  // levels/analytics.cfg
    struct Case {
        const char* name;
        std::string environment;
        bool keyFileInData;
    };
    // The malformed value is the good key with two digits more, 34 in all. It contains the good
    // key, so the searches below would also find it printed whole.
    const std::vector<Case> cases = {
        {"from the environment", "BARNLOOP_SERVICE_B_KEY=" + key, false},
        {"from the data directory", "", true},
        {"malformed in the environment", "BARNLOOP_SERVICE_B_KEY=" + key + "00", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TemporaryDirectory dir("barnloop-key");
        const fs::path data = dir.Path() / "data";
        fs::create_directories(data);
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the game starts.
        if (c.keyFileInData) std::ofstream(data / "analytics.cfg") << "service_b_key = " << key << "\n";
        const fs::path trace = dir.Path() / "trace.jsonl";
        const fs::path log = dir.Path() / "analytics.jsonl";
        const GameRun run = Barnloop(c.environment, "--seconds 1 --data-dir '" + data.string() + "' --trace '" +
                                                    trace.string() + "' --analytics-log '" + log.string() + "'");
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(run.output.find(key), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find(shipped), std::string::npos) << run.output;
        // Without this and the next check, a run that reported nothing would pass the searches.
        EXPECT_NE(Slurp(trace).find("\"event\":\"analytics\""), std::string::npos) << "the reporters did write";
        EXPECT_FALSE(JsonLines(log).empty());
        int files = 0;
        // The walk starts above the data directory, so it takes in the trace and the log lying
        // beside it.
        for (const auto& entry : fs::recursive_directory_iterator(dir.Path())) {
            if (!entry.is_regular_file()) continue;
            // The test itself put the key in this file.
            if (c.keyFileInData && entry.path() == data / "analytics.cfg") continue;
            ++files;
            const std::string text = Slurp(entry.path());
            EXPECT_EQ(text.find(key), std::string::npos) << entry.path();
            EXPECT_EQ(text.find(shipped), std::string::npos) << entry.path();
        }
        EXPECT_GE(files, 4) << "the trace, the log, the preferences and the records were all read";
        // Compares pointers, not text: true for the last case, the malformed one, whose complaint
        // must name the variable.
        if (c.name == cases.back().name) {
            EXPECT_NE(run.output.find("BARNLOOP_SERVICE_B_KEY is not 32 lower-case hexadecimal digits"),
                      std::string::npos)
                << run.output;
        }
    }
}

}  // namespace
