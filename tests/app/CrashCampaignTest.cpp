// The crash campaign: Level1's demo walk (and Level2's) killed again and again, by the rename
// shim (tests/app/shim/RenameShim.c) just before chosen renames of the records
// that hold money and of the commit journal, and at random moments from
// outside. After each kill the directory must read whole (barnloop-saves
// check), the game must start on it, and the money its records hold must be
// the money the game held at the end of the last frame whose commit had
// happened.
//
// That frame is found from the disk and the shim's log: when a journal is
// left, its commit had happened and the next start finishes it, so the frame
// is the journal's; without one, every commit whose journal went into place
// had finished, so the frame is the last the log names ("commit FRAME" is
// written once the journal is in place; a kill between that rename and the log
// line leaves the journal on disk). The money at that frame comes from the
// run's own trace: every money_flow line up to it (purchases only move money
// into a place or a level) plus what a reward burst had promised and not made
// yet, which the wallet's record counts from the burst's start. The run is the
// demo walk with a fixed seed, so its trace is the reference run's, frame for
// frame; the test checks that what the killed run wrote of it agrees.
//
// BARNLOOP_CRASH_KILLS sets the number of kills (scripts/crash-campaign N) and
// BARNLOOP_CRASH_JOBS how many run at once; the suite runs a short campaign.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "Level1Money.h"
#include "platform/input/InputScript.h"
#include "platform/persistence/CommitJournal.h"
#include "platform/persistence/DataDirectory.h"
#include "platform/persistence/PersistenceLog.h"
#include "support/TemporaryDataDirectory.h"
#include "support/TraceText.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Exit {
    bool killed = false;  // a signal ended it
    int status = -1;      // its exit status otherwise
};

// Runs `argv` with `extra` added to the environment, stdout and stderr into
// files beside `log`; with `killAfter`, SIGKILLs it then if it still runs.
Exit Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& extra, const fs::path& output,
           std::optional<std::chrono::microseconds> killAfter = std::nullopt) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    env.insert(env.end(), extra.begin(), extra.end());
    std::vector<char*> envp, args;
    for (std::string& v : env) envp.push_back(v.data());
    envp.push_back(nullptr);
    std::vector<std::string> argvCopy = argv;
    for (std::string& a : argvCopy) args.push_back(a.data());
    args.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, args[0], &files, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    Exit result;
    if (spawned != 0) return result;
    if (killAfter) {
        std::this_thread::sleep_for(*killAfter);
        kill(pid, SIGKILL);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return result;
    result.killed = WIFSIGNALED(status);
    if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
    return result;
}

// The frame of the last commit that had happened when the run died (0: none).
long LastCommittedFrame(const fs::path& data, const fs::path& shimLog) {
    if (const auto journal = engine::ReadJournal(data.string())) return static_cast<long>(journal->frame);
    long frame = 0;
    std::istringstream lines(Slurp(shimLog));
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with("commit ")) frame = std::stol(line.substr(7));
    return frame;
}

// The money the game held at the end of `frame`, by its trace: every flow in
// or out of the level (a purchase only moves money into what was bought) and
// the bills reward bursts have promised and not made yet.
std::int64_t TracedWealth(const std::vector<nlohmann::json>& trace, long frame, std::int64_t bill) {
    std::int64_t wealth = 0;
    std::map<std::string, std::int64_t> promised;  // by burst source
    for (const nlohmann::json& e : trace) {
        if (e["frame"].get<long>() > frame) break;
        if (testsupport::IsEvent(e, engine::trace::Reward)) {
            promised[e["source"].get<std::string>()] += e["amount"].get<std::int64_t>() * bill;
        } else if (testsupport::IsEvent(e, engine::trace::MoneyFlow) && e["reason"] != "purchase") {
            const std::int64_t amount = e["amount"];
            wealth += amount;
            // A bill made (or what a burst cut short pays at once) is no longer a promise; a reward's
            // part below one bill never was one.
            const auto owed = promised.find(e["object"].get<std::string>());
            if (e["reason"] == "reward" && owed != promised.end() && amount >= bill)
                owed->second -= std::min(owed->second, amount);
        }
    }
    for (const auto& [source, owed] : promised) wealth += owed;
    return wealth;
}

std::vector<nlohmann::json> TraceLines(const std::string& text) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        nlohmann::json e = nlohmann::json::parse(line, nullptr, false);
        if (e.is_discarded()) break;  // a line the kill cut short
        lines.push_back(std::move(e));
    }
    return lines;
}

int KillsAsked() {
    const char* asked = std::getenv("BARNLOOP_CRASH_KILLS");
    return asked ? std::max(1, std::atoi(asked)) : 8;
}

// BARNLOOP_CRASH_JOBS: how many trials run side by side (one by default).
int JobsAsked() {
    const char* asked = std::getenv("BARNLOOP_CRASH_JOBS");
    return asked ? std::max(1, std::atoi(asked)) : 1;
}

// `kills` kills of the demo walk `demo` through the level of build index
// `level` (Level1 or Level2, named `name`).
void Campaign(const std::string& name, int level, const std::string& demo, int kills) {
    const std::string bin = BARNLOOP_BIN_DIR;
    const std::string seconds = std::to_string(engine::InputScript::Load(demo).events.back().t + 5.0);
    const apptest::Level1Prices prices = apptest::PricesOfLevel(name, level);
    ASSERT_FALSE(prices.pileBill.empty());
    const std::int64_t bill = prices.pileBill.begin()->second;
    std::string watched = std::string(engine::JournalFileName);
    for (const std::string& name : prices.moneyRecords) watched += "," + name;

    const testsupport::TemporaryDirectory scratch{"barnloop-campaign"};
    const fs::path dir = scratch.Path();
    const auto walk = [&](const fs::path& data, const fs::path& trace) {
        return std::vector<std::string>{bin + "/barnloop", "--headless", "--level", std::to_string(level), "--seed", "7", "--seconds",
                                        seconds, "--input", demo, "--data-dir", data.string(), "--trace", trace.string()};
    };
    const auto shim = [&](const fs::path& log, long killAt) {
        std::vector<std::string> env = {"LD_PRELOAD=" BARNLOOP_RENAME_SHIM, "BARNLOOP_SHIM_RECORDS=" + watched,
                                        "BARNLOOP_SHIM_LOG=" + log.string()};
        if (killAt > 0) env.push_back("BARNLOOP_SHIM_KILL_AT=" + std::to_string(killAt));
        return env;
    };

    // The whole walk once: its trace, and how many watched renames it makes.
    const auto started = std::chrono::steady_clock::now();
    const Exit whole = Spawn(walk(dir / "whole", dir / "whole.jsonl"), shim(dir / "whole.log", 0), dir / "whole.out");
    const auto wall = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
    ASSERT_EQ(whole.status, 0) << Slurp(dir / "whole.out");
    const std::string referenceText = Slurp(dir / "whole.jsonl");
    const std::vector<nlohmann::json> reference = TraceLines(referenceText);
    long renames = 0;
    {
        std::istringstream lines(Slurp(dir / "whole.log"));
        for (std::string line; std::getline(lines, line);) renames += line.starts_with("rename ");
    }
    ASSERT_GT(renames, 10) << "the walk saves money-bearing records";

    // Three kills in four at renames, spread over all of them; the rest at random moments of the walk.
    const int aimed = std::max(1, kills * 3 / 4);
    std::mt19937 chance(20);
    std::vector<std::chrono::microseconds> randomAfter;
    for (int trial = aimed; trial < kills; ++trial)
        randomAfter.emplace_back(std::uniform_int_distribution<long>(0, wall.count())(chance));
    std::atomic<int> unreadable = 0, failedStarts = 0, killed = 0, recovered = 0, wrong = 0;
    // Each trial has a directory, a log and a trace of its own, so trials may run side by side.
    const auto run = [&](int trial) {
        const bool atRename = trial < aimed;
        const long k = atRename ? 1 + static_cast<long>(static_cast<double>(trial) * renames / aimed) : 0;
        const std::string name = "kill" + std::to_string(trial);
        SCOPED_TRACE(name + (atRename ? " at rename " + std::to_string(k) : " at random"));
        const fs::path data = dir / name, log = dir / (name + ".log"), trace = dir / (name + ".jsonl");
        std::optional<std::chrono::microseconds> after;
        if (!atRename) after = randomAfter[static_cast<std::size_t>(trial - aimed)];
        const Exit game = Spawn(walk(data, trace), shim(log, k), dir / (name + ".out"), after);
        // How many renames a walk makes depends on how the writer keeps up (frames waiting behind a
        // commit land as one), so a kill aimed late may find the walk over.
        killed += game.killed;
        if (!game.killed) {
            EXPECT_EQ(game.status, 0) << Slurp(dir / (name + ".out"));
        }

        // The run is the reference run as far as it went.
        const std::vector<nlohmann::json> own = TraceLines(Slurp(trace));
        ASSERT_LE(own.size(), reference.size());
        for (std::size_t i = 0; i < own.size(); ++i) ASSERT_EQ(own[i], reference[i]) << "trace line " << i;

        const long frame = LastCommittedFrame(data, log);
        const bool interrupted = fs::exists(data / std::string(engine::JournalFileName));
        std::vector<std::string> check = {bin + "/barnloop-saves", "check", data.string()};
        if (fs::exists(data) && Spawn(check, {}, dir / (name + ".check")).status != 0) {
            ++unreadable;
            ADD_FAILURE() << Slurp(dir / (name + ".check"));
        }
        // What the next start reads: a copy of the directory once the interrupted commit is
        // finished as a start finishes it. The game itself starts on the directory as the kill left it.
        const fs::path reads = dir / (name + ".reads");
        if (fs::exists(data)) {
            fs::copy(data, reads);
            engine::RecoverCommit(reads.string());
        }
        const apptest::SavedMoney saved = fs::exists(reads) ? apptest::MoneyIn(reads, prices) : apptest::SavedMoney{};
        EXPECT_EQ(saved.problems, "");
        const std::int64_t traced = TracedWealth(reference, frame, bill);
        if (saved.Total() != traced) ++wrong;
        EXPECT_EQ(saved.Total(), traced) << "last committed frame " << frame << ": wallet " << saved.wallet << ", piles "
                                         << saved.piles << ", paid in " << saved.paidIn;

        const Exit restart = Spawn({bin + "/barnloop", "--headless", "--seconds", "1", "--data-dir", data.string()}, {},
                                   dir / (name + ".restart"));
        if (restart.status != 0) {
            ++failedStarts;
            ADD_FAILURE() << "the start after the kill failed:\n" << Slurp(dir / (name + ".restart"));
        }
        if (interrupted) {
            EXPECT_FALSE(fs::exists(data / std::string(engine::JournalFileName))) << "the start finished the commit";
            recovered += !fs::exists(data / std::string(engine::JournalFileName));
        }
        if (Spawn(check, {}, dir / (name + ".check2")).status != 0) {
            ++unreadable;
            ADD_FAILURE() << "after the restart: " << Slurp(dir / (name + ".check2"));
        }
        fs::remove_all(data);
        fs::remove_all(reads);
    };
    // The copies' finished commits are the campaign's own doing, not news.
    const engine::PersistenceLogSink quiet = engine::SetPersistenceLogSink([](std::string_view) {});
    std::atomic<int> next = 0;
    std::vector<std::thread> workers;
    for (int j = 0; j < std::min(JobsAsked(), kills); ++j)
        workers.emplace_back([&] {
            for (int trial; (trial = next++) < kills;) run(trial);
        });
    for (std::thread& worker : workers) worker.join();
    engine::SetPersistenceLogSink(quiet);
    std::printf("crash campaign of %s: %d kills (%d at renames of %ld, %d at random; %d killed the game, %d left a commit "
                "that the next start finished): %d unreadable, %d failed starts, %d with other money than the last "
                "committed frame\n",
                name.c_str(), kills, aimed, renames, kills - aimed, killed.load(), recovered.load(), unreadable.load(),
                failedStarts.load(), wrong.load());
}

}  // namespace

TEST(CrashCampaign, EveryKillLeavesTheMoneyOfTheLastCommittedFrame) {
    Campaign("Level1", 1, BARNLOOP_SOURCE_DIR "/levels/demo-input.json", KillsAsked());
}

// The restaurant's records (its cash desk's pile, the roaster's buy place, the
// wallet) killed in the middle of its demo walk: the same checks, a few kills.
TEST(CrashCampaign, EveryKillOfTheRestaurantLeavesTheMoneyOfTheLastCommittedFrame) {
    Campaign("Level2", 2, BARNLOOP_SOURCE_DIR "/levels/demo-input-level2.json", 8);
}
