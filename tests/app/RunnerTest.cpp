// The game executable end to end: options, exit statuses, boot choices across
// runs on one data directory, and byte-identical traces for identical runs.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Level1Money.h"

#include "frame/guards/MoneyFlow.h"
#include "frame/save/BuyPlaceModel.h"
#include "frame/save/LevelModel.h"
#include "frame/save/PlayerGathererModel.h"
#include "frame/save/RecordCodec.h"
#include "frame/save/StorageModel.h"
#include "frame/save/TutorialModel.h"
#include "frame/save/TutorialPartModel.h"
#include "frame/save/UpgraderModel.h"
#include "items/BaseCarriedObject.h"
#include "items/CarriedMoney.h"
#include "platform/container/Container.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/input/InputScript.h"
#include "platform/persistence/DataDirectory.h"
#include "platform/scene/SceneLoader.h"
#include "purchases/BuildPlace.h"
#include "storages/MoneyStorage.h"
#include "upgrades/BaseWorkerUpgrader.h"
#include "upgrades/PlayerUpgrader.h"
#include "upgrades/UpgradableObjectInfo.h"
#include "support/GameWorld.h"
#include "support/TemporaryDataDirectory.h"
#include "support/TraceText.h"

namespace fs = std::filesystem;
using apptest::Level1Prices;
using apptest::MoneyIn;
using apptest::MoneyTraced;
using apptest::PricesOfLevel1;
using apptest::SavedMoney;
using apptest::TracedMoney;

namespace {

const std::string kFixtures = BARNLOOP_SOURCE_DIR "/tests/app/fixtures/";

// The summary's money line: in the wallet, collected, spent.
struct Wallet {
    int inWallet = -1;
    int collected = -1;
    int spent = -1;
};

struct Result {
    int status = -1;
    std::string out;
    std::string err;
    std::optional<Wallet> WalletLine() const {
        Wallet w;
        const auto at = out.find("  money:");
        if (at == std::string::npos ||
            std::sscanf(out.c_str() + at, "  money: %d in the wallet (%d collected, %d spent)", &w.inWallet,
                        &w.collected, &w.spent) != 3)
            return std::nullopt;
        return w;
    }
    nlohmann::json Last() const {
        const auto end = out.find_last_not_of('\n');
        const auto start = out.rfind('\n', end);
        return nlohmann::json::parse(out.substr(start == std::string::npos ? 0 : start + 1), nullptr, false);
    }
};

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class Runner : public ::testing::Test {
protected:
    testsupport::TemporaryDirectory scratch{"barnloop-runner"};
    const fs::path& dir = scratch.Path();

    // `environment`: a command prefix such as "env DISPLAY=:1".
    Result Run(const std::string& args, const std::string& environment = {}) {
        const fs::path err = dir / "stderr.txt";
        // Every run checks the game's invariants frame by frame.
        const std::string command = environment + " BARNLOOP_CHECK_INVARIANTS=1 " BARNLOOP_BIN_DIR "/barnloop " + args +
                                    " 2>" + err.string();
        Result r;
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) return r;
        std::array<char, 4096> buffer{};
        while (const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) r.out.append(buffer.data(), n);
        const int raw = pclose(pipe);
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        r.err = ReadFile(err);
        return r;
    }
    // Several runs at once, each with its own stderr file; results in order.
    std::vector<Result> RunAll(const std::vector<std::string>& argsList, std::size_t together = 8) {
        std::vector<Result> results(argsList.size());
        for (std::size_t first = 0; first < argsList.size(); first += together) {
            const std::size_t last = std::min(argsList.size(), first + together);
            std::vector<FILE*> pipes;
            for (std::size_t i = first; i < last; ++i) {
                const fs::path err = dir / ("stderr" + std::to_string(i) + ".txt");
                const std::string command = std::string("BARNLOOP_CHECK_INVARIANTS=1 " BARNLOOP_BIN_DIR "/barnloop ") +
                                            argsList[i] + " 2>" + err.string();
                pipes.push_back(popen(command.c_str(), "r"));
            }
            for (std::size_t i = first; i < last; ++i) {
                FILE* pipe = pipes[i - first];
                if (!pipe) continue;
                Result& r = results[i];
                std::array<char, 4096> buffer{};
                while (const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) r.out.append(buffer.data(), n);
                const int raw = pclose(pipe);
                r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
                r.err = ReadFile(dir / ("stderr" + std::to_string(i) + ".txt"));
            }
        }
        return results;
    }
    std::string Data(const std::string& name = "data") const { return " --data-dir " + (dir / name).string(); }
};

TEST_F(Runner, HelpListsTheOptions) {
    const Result r = Run("--help");
    EXPECT_EQ(r.status, 0);
    for (const char* option : {"--headless", "--level", "--seconds", "--seed", "--input", "--record", "--trace", "--data-dir", "--cheats", "--fps", "--mute"})
        EXPECT_NE(r.out.find(option), std::string::npos) << option;
}

struct BadCase {
    const char* name;
    std::string args;
    const char* said;  // part of the message on stderr
};

void PrintTo(const BadCase& c, std::ostream* out) { *out << c.name; }

class BadArguments : public Runner, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadArguments, ExitWithStatusTwoAndSayWhy) {
    const Result r = Run("--headless --seconds 1" + Data() + " " + GetParam().args);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(GetParam().said), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty()) << r.out;
}

INSTANTIATE_TEST_SUITE_P(
    Options, BadArguments,
    ::testing::Values(BadCase{"UnknownOption", "--fly", "--fly"},
                      BadCase{"NegativeSeconds", "--seconds -3", "--seconds"},
                      BadCase{"ZeroSeconds", "--seconds 0", "--seconds: must be above 0"},
                      BadCase{"EndlessSeconds", "--seconds inf", "--seconds: must be at most"},
                      BadCase{"EmptyDataDir", "--data-dir ''", "--data-dir: must name a directory"},
                      BadCase{"LevelNotANumber", "--level two", "--level"},
                      BadCase{"NoSuchLevel", "--scenes " + kFixtures + "scenes.json --level 3", "no level 3"},
                      BadCase{"MissingInput", "--input " + kFixtures + "absent.json", "absent.json"},
                      BadCase{"MalformedInput", "--input " + kFixtures + "bad-input.json", "event 1"},
                      BadCase{"MalformedRecording", "--input " + kFixtures + "bad-recording.json",
                              "bad-recording.json: \"recorded\": 2 steps for 3 frames"},
                      BadCase{"ARecordingCutShort", "--input " + kFixtures + "recording.json",
                              "recording.json is a recording of 30 frames; its replay runs them all"},
                      BadCase{"UnwritableRecord", "--record " + (fs::path(kFixtures) / "absent" / "run.json").string(),
                              "cannot write the record file"},
                      BadCase{"BadLevelData", "--scenes " + kFixtures + "broken_scenes.json --level 1",
                              "broken.json: Player: Player._mover"},
                      BadCase{"LevelDataMissingWhatItNeeds", "--scenes " + kFixtures + "unfit_scenes.json --level 1",
                              "unfit.json: Player: PlayerGatherer._stack._startPoint"},
                      BadCase{"LevelDataNestedTooDeep", "--scenes " + kFixtures + "unfit_scenes.json --level 2",
                              "deep.json: nested deeper than 64 levels"}),
    [](const auto& info) { return std::string(info.param.name); });

// Without --headless and with a DISPLAY that no server answers, the run says
// just that and plays on headless.
TEST_F(Runner, ASilentDisplayIsNamedBeforeRunningHeadless) {
#ifndef BARNLOOP_WITH_CLIENT
    GTEST_SKIP() << "this build has no windowed client";
#else
    const std::string display = ":7391";
    ASSERT_FALSE(fs::exists("/tmp/.X11-unix/X7391")) << "an X server listens on " << display;
    const Result silent = Run("--seconds 0.5 --scenes " + kFixtures + "scenes.json" + Data(),
                              "env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=" + display);
    EXPECT_EQ(silent.status, 0) << silent.err;
    EXPECT_NE(silent.err.find("DISPLAY=" + display + " answers nothing"), std::string::npos) << silent.err;
    EXPECT_NE(silent.err.find("running headless"), std::string::npos) << silent.err;
    EXPECT_EQ(silent.Last()["frames"], 30);
#endif
}

TEST_F(Runner, BootReopensTheLastLevelPlayedOnTheSameData) {
    const std::string base = "--headless --seconds 2 --scenes " + kFixtures + "scenes.json" + Data();
    const Result first = Run(base);
    ASSERT_EQ(first.status, 0) << first.err;
    const nlohmann::json a = first.Last();
    EXPECT_EQ(a["level"], 1) << "a first start opens level 1";
    EXPECT_EQ(a["scene"], "Pasture");
    EXPECT_EQ(a["frames"], 120);
    EXPECT_NEAR(a["game_seconds"].get<double>(), 2.0, 1e-3);
    EXPECT_TRUE(a.contains("wall_seconds") && a.contains("money"));

    const Result forced = Run(base + " --level 2");
    ASSERT_EQ(forced.status, 0) << forced.err;
    EXPECT_EQ(forced.Last()["level"], 2);

    const Result again = Run(base);
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.Last()["level"], 2) << "closing in level 2 and restarting opens level 2";
}

// The whole demo walk through Level1, ten minutes twice on fresh data: the
// traces match byte for byte, and the walk really harvests both fields, fills
// the shelves, bakes, serves customers who pay and collects the money pile (a
// trace of nothing would match trivially); the wallet ends well above the
// starting pile of 60.
TEST_F(Runner, TheSameRunWritesTheSameTraceTwice) {
    std::vector<std::string> traces;
    std::vector<int> wallets;
    for (const char* name : {"a", "b"}) {
        const fs::path trace = dir / (std::string(name) + ".jsonl");
        const Result r = Run("--headless --seconds 600 --seed 7 --input " BARNLOOP_SOURCE_DIR "/levels/demo-input.json" +
                             Data(name) + " --trace " + trace.string());
        ASSERT_EQ(r.status, 0) << r.err;
        traces.push_back(ReadFile(trace));
        wallets.push_back(r.Last()["money"].get<int>());
        // The wallet started empty: what it ends with, reward bills banked at the close included, adds up.
        const std::optional<Wallet> wallet = r.WalletLine();
        ASSERT_TRUE(wallet) << r.out;
        const auto [inWallet, collected, spent] = *wallet;
        EXPECT_EQ(inWallet, wallets.back());
        EXPECT_EQ(inWallet, collected - spent);
    }
    EXPECT_EQ(traces[0], traces[1]);
    EXPECT_EQ(wallets[0], wallets[1]);
    EXPECT_GE(wallets[0], 5 * 60) << "customers paid far more than the starting pile";
    const std::string& t = traces[0];
    for (const std::string& line : {
             testsupport::EventText(engine::trace::SceneLoaded, R"(,"scene":"Level1")"),
             testsupport::EventText(engine::trace::Pref, R"(,"key":"PlayerLevel","value":1)"),
             testsupport::EventText(engine::trace::Gather, R"(,"gatherer":"Player","kind":"Wheat","from":"WheatField/Wheat)"),
             testsupport::EventText(engine::trace::Gather, R"(,"gatherer":"Player","kind":"Corn","from":"CornField/Corn)"),
             testsupport::EventText(engine::trace::Put, R"(,"gatherer":"Player","storage":"Shop/WheatShelf","kind":"Wheat")"),
             testsupport::EventText(engine::trace::Put, R"(,"gatherer":"Player","storage":"Shop/CornShelf","kind":"Corn")"),
             testsupport::EventText(engine::trace::Save, R"(,"file":"WheatShelfCarriedWheatLevel1")"),
             testsupport::EventText(engine::trace::Collect, R"(,"storage":"Shop/CashDesk/MoneyPile","gatherer":"Player")"),
             testsupport::EventText(engine::trace::Produce, R"(,"fabric":"Bakery","kind":"Bread")"),
             testsupport::EventText(engine::trace::Put, R"(,"gatherer":"Player","storage":"Shop/EggShelf","kind":"Egg")"),
             testsupport::EventText(engine::trace::Customer, R"(,"customer":"Customer#0","generator":"Customers")"),
             testsupport::EventText(engine::trace::Order, R"(,"customer":"Customer#0")"),
             testsupport::EventText(engine::trace::Pay, R"(,"customer":"Customer#)"),
             testsupport::EventText(engine::trace::Leave, R"(,"customer":"Customer#)"),
             testsupport::EventText(engine::trace::QuestStart, R"(,"step":"Quests/HarvestWheat","index":0)"),
             testsupport::EventText(engine::trace::QuestFinish, R"(,"step":"Quests/FeedHens","index":12)"),
             // The quests' rewards, each taken by its banner, plain.
             testsupport::EventText(engine::trace::Reward, R"(,"source":"Rewards","amount":)"),
             testsupport::EventText(engine::trace::Progress, R"(,"level":1,"value":)"),
         })
        EXPECT_NE(t.find(line), std::string::npos) << line << "\n" << t;
    std::istringstream lines(t);
    for (std::string line; std::getline(lines, line);) {
        if (line.find(R"("event":"reward")") != std::string::npos) {
            EXPECT_NE(line.find(R"("modifier":1})"), std::string::npos) << "no reward is multiplied: " << line;
        }
    }
    EXPECT_EQ(t.find("wall"), std::string::npos);
}

// A run recorded (here the demo walk, on a fresh data directory) replays on
// another fresh one to the same trace, byte for byte, and recording the replay
// writes the same recording again. A replay on saves that are not the ones the
// recording started from is told so.
TEST_F(Runner, ARecordedRunReplaysToTheSameTraceBytes) {
    const fs::path recording = dir / "walk.json", again = dir / "again.json";
    const fs::path recordedTrace = dir / "recorded.jsonl", replayedTrace = dir / "replayed.jsonl";
    const Result recorded = Run("--headless --level 1 --seconds 120 --seed 7 --input " BARNLOOP_SOURCE_DIR
                                "/levels/demo-input.json --record " + recording.string() + Data("a") +
                                " --trace " + recordedTrace.string());
    ASSERT_EQ(recorded.status, 0) << recorded.err;
    const Result replayed = Run("--headless --input " + recording.string() + " --record " + again.string() +
                                Data("b") + " --trace " + replayedTrace.string());
    ASSERT_EQ(replayed.status, 0) << replayed.err;
    EXPECT_EQ(replayed.err.find("not the one"), std::string::npos) << replayed.err;
    const std::string trace = ReadFile(recordedTrace);
    EXPECT_GT(trace.size(), 1000u);
    EXPECT_TRUE(trace == ReadFile(replayedTrace)) << "the replay's trace differs";
    EXPECT_EQ(ReadFile(again), ReadFile(recording));
    EXPECT_EQ(replayed.Last()["frames"], 120 * 60);
    EXPECT_EQ(replayed.Last()["money"], recorded.Last()["money"]);

    const Result onOtherSaves = Run("--headless --input " + recording.string() + Data("a"));
    EXPECT_EQ(onOtherSaves.status, 0) << onOtherSaves.err;
    EXPECT_NE(onOtherSaves.err.find("is not the one " + recording.string() + " was recorded from"), std::string::npos)
        << onOtherSaves.err;
}

// A recording replays with the seed and level it was recorded with: a command line that says otherwise is refused.
TEST_F(Runner, ARecordingRefusesAnotherSeedOrLevel) {
    const std::string recording = kFixtures + "recording.json";
    for (const auto& [args, said] : std::vector<std::pair<std::string, std::string>>{
             {"--seed 3", "recording.json was recorded with --seed 5, its replay takes the same"},
             {"--level 2", "recording.json was recorded with --level 1, its replay takes the same"}}) {
        const Result r = Run("--headless --input " + recording + " " + args + Data());
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_NE(r.err.find(said), std::string::npos) << r.err;
    }
    const Result same = Run("--headless --input " + recording + " --seed 5 --level 1" + Data());
    EXPECT_EQ(same.status, 0) << same.err;
    EXPECT_EQ(same.Last()["frames"], 30);
}

// The demo walk through Level2: the farmer builds the roaster, carries its
// coffee to the tables, and takes what the guests who ate pay at the cash desk.
TEST_F(Runner, TheRestaurantDemoWalkSeatsServesAndCollectsAndWritesTheSameTraceTwice) {
    std::vector<std::string> traces;
    for (const char* name : {"a", "b"}) {
        const fs::path trace = dir / (std::string(name) + ".jsonl");
        const Result r = Run("--headless --level 2 --seconds 240 --seed 7 --input " BARNLOOP_SOURCE_DIR
                             "/levels/demo-input-level2.json" +
                             Data(name) + " --trace " + trace.string());
        ASSERT_EQ(r.status, 0) << r.err;
        traces.push_back(ReadFile(trace));
        const std::optional<Wallet> wallet = r.WalletLine();
        ASSERT_TRUE(wallet) << r.out;
        const auto [inWallet, collected, spent] = *wallet;
        EXPECT_EQ(inWallet, collected - spent);
        EXPECT_GE(inWallet, 5 * 60) << "the guests paid far more than the starting pile";
    }
    EXPECT_EQ(traces[0], traces[1]);
    const std::string& t = traces[0];
    for (const std::string& line : {
             testsupport::EventText(engine::trace::SceneLoaded, R"(,"scene":"Level2")"),
             testsupport::EventText(engine::trace::Bought, R"(,"place":"BuyRoaster")"),
             testsupport::EventText(engine::trace::Gather, R"(,"gatherer":"Player","kind":"CoffeeBeans","from":"BeanField/Bean)"),
             testsupport::EventText(engine::trace::Put, R"(,"gatherer":"Player","storage":"Roaster/CoffeeBeans","kind":"CoffeeBeans")"),
             testsupport::EventText(engine::trace::Seat, R"(,"customer":"Customer#0","table":"Table1")"),
             testsupport::EventText(engine::trace::Serve, R"(,"table":"Table1","kind":"Coffee","carrier":"Player")"),
             testsupport::EventText(engine::trace::Serve, R"(,"table":"Table2","kind":"Coffee","carrier":"Player")"),
             testsupport::EventText(engine::trace::TableDone, R"(,"table":"Table1")"),
             testsupport::EventText(engine::trace::TableDone, R"(,"table":"Table2")"),
             testsupport::EventText(engine::trace::Pay, R"(,"customer":"Customer#0","storage":"Desk/MoneyPile")"),
             testsupport::EventText(engine::trace::Collect, R"(,"storage":"Desk/MoneyPile","gatherer":"Player")"),
         })
        EXPECT_NE(t.find(line), std::string::npos) << line;
}

// Level1 starts with six bills on the cash desk's pile. The demo walk comes
// onto the pile: one step collects all six (and any a customer has paid by
// then) into the wallet, and the pile's record is written at once and again a
// second later. The next run on the same data restores the empty pile instead
// of a new starting pile: all it collects is what its own customers paid.
TEST_F(Runner, TheDemoWalkCollectsTheStartingPileOnce) {
    struct PileRun {
        int collects = 0;
        int collected = 0;
        int firstCount = -1;       // bills of the first collection
        int firstFrame = -1;
        int paid = 0;              // by customers, in this run
        int paidBeforeFirst = 0;
        std::vector<int> pileSaves;
    };
    std::vector<PileRun> runs;
    for (const char* name : {"first", "second"}) {
        const fs::path trace = dir / (std::string(name) + ".jsonl");
        const Result r = Run("--headless --seconds 40 --seed 7 --input " BARNLOOP_SOURCE_DIR "/levels/demo-input.json" +
                             Data() + " --trace " + trace.string());
        ASSERT_EQ(r.status, 0) << r.err;
        PileRun run;
        std::istringstream lines(ReadFile(trace));
        for (std::string line; std::getline(lines, line);) {
            const nlohmann::json e = nlohmann::json::parse(line);
            const int frame = e["frame"];
            if (testsupport::IsEvent(e, engine::trace::Collect)) {
                EXPECT_EQ(e["storage"], "Shop/CashDesk/MoneyPile");
                EXPECT_EQ(e["gatherer"], "Player");
                ++run.collects;
                run.collected += e["count"].get<int>();
                if (run.firstFrame < 0) {
                    run.firstFrame = frame;
                    run.firstCount = e["count"].get<int>();
                    run.paidBeforeFirst = run.paid;
                }
            } else if (testsupport::IsEvent(e, engine::trace::Pay)) {
                run.paid += e["amount"].get<int>();
            } else if (testsupport::IsEvent(e, engine::trace::Save) && e["file"] == "MoneyPileLevel1") {
                run.pileSaves.push_back(frame);
            }
        }
        runs.push_back(run);
    }
    ASSERT_GE(runs[0].firstFrame, 0) << "the first run collects the starting pile";
    EXPECT_EQ(10 * runs[0].firstCount, 60 + runs[0].paidBeforeFirst);
    const auto savedAt = [&](int frame) {
        return std::any_of(runs[0].pileSaves.begin(), runs[0].pileSaves.end(),
                           [frame](int f) { return std::abs(f - frame) <= 1; });
    };
    EXPECT_TRUE(savedAt(runs[0].firstFrame)) << "the pile's record is written at the collection";
    EXPECT_TRUE(savedAt(runs[0].firstFrame + 60)) << "and again _timeBeforeSaveMoney (1 s) later";

    // Bills of 10 only: whatever the second run collects, its customers paid.
    EXPECT_LE(10 * runs[1].collected, runs[1].paid) << "no new starting pile";
}

// The record a save file holds, decoded as the game reads it; nullptr when the file is missing.
template <class T>
std::unique_ptr<T> Record(const fs::path& file) {
    if (!fs::exists(file)) return nullptr;
    const std::string bytes = ReadFile(file);
    std::unique_ptr<SaveSystem::IData> record =
        SaveSystem::Decode({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
    std::unique_ptr<T> typed(dynamic_cast<T*>(record.get()));
    if (typed) record.release();
    return typed;
}

// The first frames of each kind of money move in a trace (a bill banked or
// handed out, a piece landing, a price paid, a customer paying, a pile
// collected: event and reason), `perKind` distinct frames of each.
std::vector<long> FirstMoneyFrames(const std::string& trace, std::size_t perKind) {
    std::map<std::string, std::vector<long>> byKind;
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);) {
        const nlohmann::json e = nlohmann::json::parse(line);
        for (const engine::TraceEvent* event : {&engine::trace::Money, &engine::trace::MoneyFlow, &engine::trace::Collect,
                                                &engine::trace::Pay, &engine::trace::BuyPiece, &engine::trace::Upgrade}) {
            if (!testsupport::IsEvent(e, *event)) continue;
            std::vector<long>& frames = byKind[std::string(event->name) + "/" + e.value("reason", "")];
            const long frame = e["frame"].get<long>();
            if (frames.size() < perKind && (frames.empty() || frames.back() != frame)) frames.push_back(frame);
        }
    }
    std::vector<long> frames;
    for (const auto& [kind, first] : byKind) frames.insert(frames.end(), first.begin(), first.end());
    return frames;
}

// The demo walk closed at many instants: in the frame of the first two
// frames of every kind of money move in a whole walk (the starting pile
// collected, bills handed to a buy place, pieces landing, upgrades paid,
// customers paying and their bills collected), the frame after, a second later
// when the wallet's and the pile's quiet-time saves are due, a quiet frame
// every ten seconds through those, and at the walk's end. Each instant is a
// run of its own, so later moves of a kind already seen are left out; every
// run checks the level's money against its recorded flows frame by frame.
// Whenever the game closes, the records together hold all the money the run
// took in (wallet, piles, what buy places and upgrade levels were paid: pieces
// in the air count where they land), the places and levels hold what the run
// spent, and the wallet on disk is the balance the game held.
TEST_F(Runner, ClosingTheDemoWalkAtAnyInstantKeepsEveryBill) {
    const std::string demo = BARNLOOP_SOURCE_DIR "/levels/demo-input.json";
    const double walkEnd = engine::InputScript::Load(demo).events.back().t + 5.0;
    const fs::path referenceTrace = dir / "quit-end.jsonl";
    const Result whole = Run("--headless --seed 7 --seconds " + std::to_string(walkEnd) + " --input " + demo +
                             Data("quit-end") + " --trace " + referenceTrace.string());
    ASSERT_EQ(whole.status, 0) << whole.err;
    const long lastFrame = whole.Last()["frames"].get<long>();

    std::vector<long> instants;
    long lastMove = 0;
    for (long frame : FirstMoneyFrames(ReadFile(referenceTrace), 2)) {
        for (long offset : {0L, 1L, 61L}) instants.push_back(frame + offset);
        lastMove = std::max(lastMove, frame + 61);
    }
    for (long frame = 600; frame < lastMove; frame += 600) instants.push_back(frame);
    std::sort(instants.begin(), instants.end());
    instants.erase(std::unique(instants.begin(), instants.end()), instants.end());
    instants.erase(std::remove_if(instants.begin(), instants.end(), [&](long f) { return f < 1 || f >= lastFrame; }),
                   instants.end());

    std::vector<std::string> runs;
    for (std::size_t i = 0; i < instants.size(); ++i) {
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%.9f", static_cast<double>(instants[i]) / 60.0);
        const std::string name = "quit" + std::to_string(i);
        runs.push_back("--headless --seed 7 --seconds " + std::string(seconds) + " --input " + demo + Data(name) +
                       " --trace " + (dir / (name + ".jsonl")).string());
    }
    std::vector<Result> results = RunAll(runs);
    // The whole walk is the last instant.
    instants.push_back(lastFrame);
    results.push_back(whole);
    const Level1Prices prices = PricesOfLevel1();
    ASSERT_FALSE(prices.pileBill.empty());
    ASSERT_GT(prices.starting, 0) << "Level1 starts with bills on its pile";

    int withWallet = 0, withPile = 0, withPaidIn = 0;
    for (std::size_t i = 0; i < instants.size(); ++i) {
        SCOPED_TRACE("closed after frame " + std::to_string(instants[i]));
        const Result& r = results[i];
        ASSERT_EQ(r.status, 0) << r.err;
        ASSERT_EQ(r.Last()["frames"].get<long>(), instants[i]);
        const std::string name = i + 1 < instants.size() ? "quit" + std::to_string(i) : "quit-end";
        const SavedMoney saved = MoneyIn(dir / name, prices);
        const TracedMoney traced = MoneyTraced(ReadFile(dir / (name + ".jsonl")));
        EXPECT_EQ(saved.problems, "");
        EXPECT_EQ(saved.Total(), prices.starting + traced.takenIn)
            << "wallet " << saved.wallet << ", piles " << saved.piles << ", paid in " << saved.paidIn;
        EXPECT_EQ(saved.paidIn, traced.spent) << "what buy places and upgrades took is what they hold";
        EXPECT_EQ(saved.wallet, r.Last()["money"].get<std::int64_t>()) << "the balance on disk is the one the game held";
        withWallet += saved.wallet > 0;
        withPile += saved.piles > 0;
        withPaidIn += saved.paidIn > 0;
    }
    // The instants reach money in every kind of holder, or the sums prove little.
    EXPECT_GT(withWallet, 0);
    EXPECT_GT(withPile, 0);
    EXPECT_GT(withPaidIn, 0);
    std::printf("closed the demo walk after %zu different frames\n", instants.size());
}

// How long a plant of the prefab stays out of reach once taken: the crop's
// own regrowth or its sinking and rising animation, whichever is longer.
double RegrowthSeconds(const std::string& prefab) {
    const nlohmann::json plant =
        nlohmann::json::parse(ReadFile(fs::path(BARNLOOP_SOURCE_DIR) / "levels/prefabs" / (prefab + ".json")));
    double regrowth = 0.0;
    for (const nlohmann::json& c : plant["object"]["components"]) {
        const nlohmann::json& f = c.value("fields", nlohmann::json::object());
        if (c["type"] == "PlantAnimation") {
            const double cooldown = f.value("_cooldownTime", 0.3);
            regrowth = std::max(regrowth, cooldown + cooldown / (2.0 * f.value("_vibrato", 5)) +
                                              f.value("_respawnTime", 3.0));
        } else if (f.contains("_regrowTime")) {
            regrowth = std::max(regrowth, f["_regrowTime"].get<double>());
        }
    }
    EXPECT_GT(regrowth, 0.0) << prefab << " grows back at once";
    return regrowth;
}

}  // namespace

namespace {

// The full price of each buy place of Level1 (object name: start cost), as the level file sets it.
std::map<std::string, int> PlacePricesOfLevel1() {
    std::map<std::string, int> prices;
    const nlohmann::json level = nlohmann::json::parse(ReadFile(BARNLOOP_SOURCE_DIR "/levels/Level1.json"));
    for (const nlohmann::json& object : level["objects"]) {
        for (const nlohmann::json& component : object.value("components", nlohmann::json::array())) {
            const nlohmann::json fields = component.value("fields", nlohmann::json::object());
            if (fields.contains("_model") && fields["_model"].contains("_startCost"))
                prices[object["name"].get<std::string>()] = fields["_model"]["_startCost"].get<int>();
        }
    }
    return prices;
}

}  // namespace

// The demo walk carries wheat through the mill and the bakery to the bread
// shelf. Every fabric along the way makes one product per cycle: the mill one
// flour from each two wheat put into it, the bakery one bread from each flour,
// and all the bread ends on the shelf.
TEST_F(Runner, TheDemoWalkRunsWheatThroughFlourToBreadOnTheShelf) {
    const fs::path trace = dir / "chain.jsonl";
    const Result r = Run("--headless --seconds 64 --seed 7 --input " BARNLOOP_SOURCE_DIR "/levels/demo-input.json" +
                         Data() + " --trace " + trace.string());
    ASSERT_EQ(r.status, 0) << r.err;
    int paid = 0;
    int collectedBills = 0;
    std::map<std::string, int> produced;  // fabric/kind
    std::map<std::string, int> put;       // storage/kind
    std::map<std::string, int> harvested;  // kind
    int firstFlour = -1;
    int firstBread = -1;
    int banked = 0;  // bills into the wallet
    int rewarded = 0;  // quest rewards' money made
    int spent = 0;   // pieces handed to buy places and prices paid
    std::istringstream lines(ReadFile(trace));
    for (std::string line; std::getline(lines, line);) {
        const nlohmann::json e = nlohmann::json::parse(line);
        if (testsupport::IsEvent(e, engine::trace::Produce)) {
            const std::string kind = e["kind"];
            ++produced[e["fabric"].get<std::string>() + "/" + kind];
            int& first = kind == "Flour" ? firstFlour : firstBread;
            if (first < 0) first = e["frame"];
        } else if (testsupport::IsEvent(e, engine::trace::Put)) {
            ++put[e["storage"].get<std::string>() + "/" + e["kind"].get<std::string>()];
        } else if (testsupport::IsEvent(e, engine::trace::Gather) && e["source"] == "crop" && e["taken"] == true) {
            ++harvested[e["kind"].get<std::string>()];
        } else if (testsupport::IsEvent(e, engine::trace::Money)) {
            const int amount = e["amount"];
            if (e["reason"] == "bank") banked += amount;
            else if (amount < 0) spent -= amount;
        } else if (testsupport::IsEvent(e, engine::trace::Pay)) {
            paid += e["amount"].get<int>();
        } else if (testsupport::IsEvent(e, engine::trace::Collect)) {
            collectedBills += e["count"].get<int>();
        } else if (testsupport::IsEvent(e, engine::trace::MoneyFlow) && e["reason"] == "reward") {
            rewarded += e["amount"].get<int>();
        }
    }
    const int wheatIn = put["Mill/Wheat/Wheat"];
    const int flourIn = put["Bakery/Flour/Flour"];
    EXPECT_GE(wheatIn, 2);
    EXPECT_EQ(produced["Mill/Flour"], wheatIn / 2);
    EXPECT_GE(flourIn, 1);
    EXPECT_EQ(produced["Bakery/Bread"], flourIn);
    EXPECT_EQ(put["Shop/BreadShelf/Bread"], produced["Bakery/Bread"]);
    EXPECT_EQ(produced.size(), 2u) << "only the mill and the bakery are fed";
    EXPECT_LT(firstFlour, firstBread);

    // The closing lines tell the same story in words.
    const auto said = [&](const std::string& start) {
        const auto at = r.out.find("  " + start);
        return at == std::string::npos ? std::string{} : r.out.substr(at, r.out.find('\n', at) - at);
    };
    ASSERT_GE(harvested["Wheat"], 1);
    ASSERT_GE(harvested["Corn"], 1);
    EXPECT_EQ(harvested.size(), 2u);
    EXPECT_NE(said("harvested: ").find(std::to_string(harvested["Wheat"]) + " wheat"), std::string::npos) << r.out;
    EXPECT_NE(said("harvested: ").find(std::to_string(harvested["Corn"]) + " corn"), std::string::npos) << r.out;
    EXPECT_NE(said("produced: ").find(std::to_string(produced["Mill/Flour"]) + " flour"), std::string::npos) << r.out;
    EXPECT_NE(said("produced: ").find(std::to_string(produced["Bakery/Bread"]) + " bread"), std::string::npos)
        << r.out;
    // Customers pay only where the farmer serves them; by 64 s the walk has only passed the desk.
    if (paid > 0) {
        EXPECT_NE(said("sold: ").find(" for " + std::to_string(paid) + " money"), std::string::npos) << r.out;
    } else {
        EXPECT_EQ(said("sold: "), "  sold:      nothing");
    }
    // By 64 s the walk has collected the starting pile (and what customers had
    // paid by then; the rest waits on the pile) and paid for the mill and the
    // bakery; what else it banked are the bills of the quests' rewards it walked over.
    EXPECT_GE(10 * collectedBills, 60);
    EXPECT_LE(10 * collectedBills, 60 + paid);
    EXPECT_GE(banked, 10 * collectedBills);
    EXPECT_LE(banked - 10 * collectedBills, rewarded);
    EXPECT_GT(spent, 0);
    EXPECT_EQ(said("money: "), "  money:     " + std::to_string(banked - spent) + " in the wallet (" +
                                   std::to_string(banked) + " collected, " + std::to_string(spent) + " spent)")
        << r.out;
}

// The demo walk goes on spending what it collected: it raises the mill and the
// bakery, hires the corn shelf's hand, raises the hen house, and at its first
// lap's checkout buys a speed and a capacity level through the upgrade menu's
// buttons; the hand then stocks the shelf by itself. Twice on fresh data, the
// same bytes.
TEST_F(Runner, TheDemoWalkBuysHiresAndUpgradesTheSameWayTwice) {
    std::vector<std::string> traces;
    for (const char* name : {"a", "b"}) {
        const fs::path trace = dir / (std::string(name) + "-buying.jsonl");
        const Result r = Run("--headless --seconds 105 --seed 7 --input " BARNLOOP_SOURCE_DIR "/levels/demo-input.json" +
                             Data(std::string(name) + "-buying") + " --trace " + trace.string());
        ASSERT_EQ(r.status, 0) << r.err;
        traces.push_back(ReadFile(trace));
    }
    EXPECT_EQ(traces[0], traces[1]);
    const std::string& t = traces[0];
    // The farmer's second speed level costs what Level1's table says.
    int speedPrice = -1;
    const nlohmann::json level = nlohmann::json::parse(ReadFile(BARNLOOP_SOURCE_DIR "/levels/Level1.json"));
    for (const nlohmann::json& object : level["objects"])
        for (const nlohmann::json& component : object.value("components", nlohmann::json::array()))
            if (component["type"] == "PlayerUpgrader")
                speedPrice = component["fields"]["_playerInfo"]["_speedUpgradeInfo"]["_costs"][1].get<int>();
    ASSERT_GT(speedPrice, 0);
    for (const std::string& line : {
             testsupport::EventText(engine::trace::Bought, R"(,"place":"BuyMill")"),
             testsupport::EventText(engine::trace::Bought, R"(,"place":"BuyBakery")"),
             testsupport::EventText(engine::trace::BuyPiece, R"(,"place":"HireCornHand","amount":8,"left":27)"),
             testsupport::EventText(engine::trace::Bought, R"(,"place":"HireCornHand")"),
             testsupport::EventText(engine::trace::Hired, R"(,"place":"HireCornHand","worker":"CornHand")"),
             testsupport::EventText(engine::trace::Bought, R"(,"place":"BuyHenHouse")"),
             testsupport::EventText(engine::trace::Upgrade,
                                    R"(,"object":"Player","track":"speed","level":2,"price":)" + std::to_string(speedPrice)),
             testsupport::EventText(engine::trace::Upgrade, R"(,"object":"Mill/MillStation/building","track":"capacity","level":2)"),
             testsupport::EventText(engine::trace::Put, R"(,"gatherer":"CornHand","storage":"Shop/CornShelf","kind":"Corn")"),
         })
        EXPECT_NE(t.find(line), std::string::npos) << line;
    // Every piece that left the wallet landed on its place: what the places took
    // is the full price of each place bought, as Level1 sets it.
    const std::map<std::string, int> prices = PlacePricesOfLevel1();
    int taken = 0;
    int boughtFor = 0;
    std::istringstream lines(t);
    for (std::string line; std::getline(lines, line);) {
        const nlohmann::json e = nlohmann::json::parse(line);
        if (testsupport::IsEvent(e, engine::trace::BuyPiece)) taken += e["amount"].get<int>();
        if (testsupport::IsEvent(e, engine::trace::Bought)) boughtFor += prices.at(e["place"].get<std::string>());
    }
    EXPECT_GT(boughtFor, 0);
    EXPECT_EQ(taken, boughtFor);

    // A plant gives again only once it has grown back, whoever harvests it:
    // no plant of either field is taken twice within its regrowth.
    std::map<std::string, std::vector<double>> takes;  // plant path -> times
    lines = std::istringstream(t);
    for (std::string line; std::getline(lines, line);) {
        const nlohmann::json e = nlohmann::json::parse(line);
        if (testsupport::IsEvent(e, engine::trace::Gather) && e["source"] == "crop" && e["taken"] == true)
            takes[e["from"].get<std::string>()].push_back(e["t"].get<double>());
    }
    int again = 0;
    for (const auto& [plant, times] : takes) {
        const double regrowth = RegrowthSeconds(plant.find("Corn") != std::string::npos ? "CornPlant" : "WheatPlant");
        for (std::size_t i = 1; i < times.size(); ++i) {
            ++again;
            EXPECT_GE(times[i] - times[i - 1], regrowth) << plant << " taken at " << times[i - 1] << " and " << times[i];
        }
    }
    EXPECT_GT(again, 0) << "some plant is harvested again in the walk";
}

namespace {

// A data directory where nothing can be written is named at start, the game
// plays on, and the run ends in failure instead of a summary of saves that
// never happened.
TEST_F(Runner, AnUnwritableDataDirectoryIsReportedAndFailsTheRun) {
    {
        std::ofstream(dir / "blocker") << "a file where the data directory should be";
    }
    const std::string data = (dir / "blocker" / "data").string();
    const Result r = Run("--headless --seconds 2 --scenes " + kFixtures + "scenes.json --data-dir " + data);
    EXPECT_EQ(r.status, 1) << r.err;
    const auto named = r.err.find("the data directory " + data + "/ cannot be written");
    EXPECT_EQ(named, r.err.find("barnloop: ") + 10) << "said first, before anything else:\n" << r.err;
    EXPECT_NE(r.out.find("not saved"), std::string::npos) << r.out;
    const nlohmann::json last = r.Last();
    EXPECT_EQ(last["saved"], false);
    EXPECT_GT(last["failed_writes"].get<int>(), 0) << "the player's first frame stores the level at least";
    // The message at the end names how many records are lost, and which.
    ASSERT_FALSE(last["unsaved"].empty());
    const std::size_t lost = last["unsaved"].size();
    const std::string count = std::to_string(lost) + (lost == 1 ? " record" : " records") + " could not be written";
    EXPECT_NE(r.err.find(count), std::string::npos) << r.err;
    for (const auto& name : last["unsaved"]) EXPECT_NE(r.err.find(name.get<std::string>()), std::string::npos) << name;

    const Result fine = Run("--headless --seconds 2 --scenes " + kFixtures + "scenes.json" + Data());
    EXPECT_EQ(fine.status, 0) << fine.err;
    EXPECT_EQ(fine.Last()["saved"], true);
    EXPECT_EQ(fine.Last()["failed_writes"], 0);
}

// What the command line names is read only when it is a regular file of a
// sane size: a device, a pipe or a huge file is refused at once (exit 2, the
// file named), never read until memory or patience runs out.
TEST_F(Runner, InputsThatAreNoSmallRegularFileAreRefusedAtOnce) {
    const fs::path huge = dir / "huge-input.json";
    {
        std::ofstream(huge) << "{";
    }
    fs::resize_file(huge, engine::InputScript::MaxInputScriptBytes + 1);  // sparse: costs no disk
    const fs::path pipe = dir / "scene-pipe";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const fs::path manifest = dir / "piped-scenes.json";
    std::ofstream(manifest) << R"({"scenes": [{"name": "Boot", "file": "scene-pipe"}]})";
    struct Case {
        std::string args;
        std::string named;
    };
    const Case cases[] = {
        {"--input /dev/zero", "/dev/zero: is not a regular file"},
        {"--scenes /dev/urandom", "/dev/urandom: is not a regular file"},
        {"--input " + huge.string(), huge.string() + ": is larger than"},
        {"--scenes " + manifest.string(), pipe.string() + ": is not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const auto started = std::chrono::steady_clock::now();
        const Result r = Run("--headless --seconds 2 " + c.args + Data());
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
    }
}

// One game per data directory: a second is refused at once, naming the
// directory and the game that holds it, and touches none of its files.
TEST_F(Runner, ASecondGameOnABusyDataDirectoryIsRefused) {
    const fs::path data = dir / "busy";
    fs::create_directories(data);
    const engine::LockAttempt first = engine::LockDataDirectory(data.string());
    ASSERT_TRUE(first.lock);
    {
        std::ofstream(data / "Player.tmp-Ab12Cd") << "the first game's write in progress";
    }
    const Result r = Run("--headless --seconds 2 --scenes " + kFixtures + "scenes.json --data-dir " + data.string());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("the data directory " + data.string() + "/ is in use by another game (process " +
                         std::to_string(getpid()) + ")"),
              std::string::npos)
        << r.err;
    EXPECT_TRUE(fs::exists(data / "Player.tmp-Ab12Cd"));
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(data)) ++files;
    EXPECT_EQ(files, 2u) << "the lock and the first game's temporary file, nothing more";
}

// What an earlier run left behind never stops the next one: a stored level the
// game does not have opens level 1 (and is mended), and temporary files of
// writes cut short are cleared away.
TEST_F(Runner, LeftoversOfEarlierRunsNeverStopTheGame) {
    const fs::path data = dir / "data";
    fs::create_directories(data);
    {
        std::ofstream(data / "preferences.json") << R"({"PlayerLevel": 5})";
        std::ofstream(data / "Player.tmp-Ab12Cd") << "half a record";
    }
    const Result r = Run("--headless --seconds 2 --scenes " + kFixtures + "scenes.json" + Data());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.Last()["level"], 1);
    EXPECT_NE(r.err.find("PlayerLevel 5 names no level"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(data / "Player.tmp-Ab12Cd"));
    const nlohmann::json prefs = nlohmann::json::parse(ReadFile(data / "preferences.json"));
    EXPECT_EQ(prefs["PlayerLevel"], 1);
}

}  // namespace

// Level1's quest chain follows the demo walk, and a run cut short anywhere
// along it comes back to the step it was on: the next run starts that step
// and no earlier one and pays nothing by itself; a building paid for before
// the cut counts as built, though it was still rising.
TEST_F(Runner, TheQuestChainResumesWhereARunStopped) {
    struct Quests {
        std::vector<std::string> started, finished;
        int rewards = 0;
        int rewardMoney = 0;
    };
    auto read = [](const std::string& trace) {
        Quests q;
        std::istringstream lines(trace);
        for (std::string line; std::getline(lines, line);) {
            const nlohmann::json e = nlohmann::json::parse(line);
            if (testsupport::IsEvent(e, engine::trace::QuestStart)) q.started.push_back(e["step"]);
            if (testsupport::IsEvent(e, engine::trace::QuestFinish)) q.finished.push_back(e["step"]);
            if (testsupport::IsEvent(e, engine::trace::Reward)) ++q.rewards;
            if (testsupport::IsEvent(e, engine::trace::MoneyFlow) && e["reason"] == "reward" && e["object"] == "Rewards")
                q.rewardMoney += e["amount"].get<int>();
        }
        return q;
    };
    struct Cut {
        double seconds;
        const char* stoppedOn;  // nullptr: the chain was done
        const char* resumed;
    };
    const std::vector<Cut> cuts = {
        {1.0, "Quests/HarvestWheat", "Quests/HarvestWheat"},
        {5.0, "Quests/StockWheat", "Quests/StockWheat"},
        {20.0, "Quests/StockCorn", "Quests/StockCorn"},
        {28.0, "Quests/ServeCustomer", "Quests/ServeCustomer"},
        {35.0, "Quests/BuildMill", "Quests/BuildMill"},
        // Paid for and still rising: the building counts, the next step comes.
        {39.0, "Quests/BuildMill", "Quests/GrindWheat"},
        {40.0, "Quests/GrindWheat", "Quests/GrindWheat"},
        {48.0, "Quests/BakeBread", "Quests/BakeBread"},
        {64.0, "Quests/HireHand", "Quests/HireHand"},
        {68.0, "Quests/BuildHenHouse", "Quests/BuildHenHouse"},
        {71.2, "Quests/BuildHenHouse", "Quests/FeedHens"},
        {100.0, "Quests/FeedHens", "Quests/FeedHens"},
        // The walk does not earn the next farm's price: the chain waits on it.
        {250.0, "Quests/BuyNextFarm", "Quests/BuyNextFarm"},
    };
    auto name = [](const Cut& c) { return "cut" + std::to_string(static_cast<int>(c.seconds * 10)); };
    std::vector<std::string> first, second;
    for (const Cut& c : cuts) {
        first.push_back("--headless --seconds " + std::to_string(c.seconds) + " --seed 7 --input " BARNLOOP_SOURCE_DIR
                        "/levels/demo-input.json" + Data(name(c)) + " --trace " + (dir / (name(c) + "-a.jsonl")).string());
        second.push_back("--headless --seconds 1 --seed 7" + Data(name(c)) + " --trace " +
                         (dir / (name(c) + "-b.jsonl")).string());
    }
    for (const Result& r : RunAll(first)) ASSERT_EQ(r.status, 0) << r.err;
    for (const Result& r : RunAll(second)) ASSERT_EQ(r.status, 0) << r.err;
    for (const Cut& c : cuts) {
        SCOPED_TRACE(c.seconds);
        const Quests before = read(ReadFile(dir / (name(c) + "-a.jsonl")));
        const Quests after = read(ReadFile(dir / (name(c) + "-b.jsonl")));
        EXPECT_EQ(after.rewards, 0);
        if (!c.stoppedOn) {
            EXPECT_EQ(before.finished.size(), 14u);
            EXPECT_TRUE(after.started.empty()) << "the whole chain was done";
            continue;
        }
        ASSERT_FALSE(before.started.empty());
        EXPECT_EQ(before.started.back(), c.stoppedOn);
        EXPECT_EQ(after.started, (std::vector<std::string>{c.resumed})) << "that step and no other";
        EXPECT_TRUE(after.finished.empty());
    }
    // The walk: thirteen of the fourteen steps, from the first harvest to the
    // hens fed; by 250 s the banners have paid each of their rewards, once.
    const Quests whole = read(ReadFile(dir / "cut2500-a.jsonl"));
    ASSERT_EQ(whole.finished.size(), 13u);
    EXPECT_EQ(whole.finished.front(), "Quests/HarvestWheat");
    EXPECT_EQ(whole.finished.back(), "Quests/FeedHens");
    std::map<std::string, int> stepReward;
    const nlohmann::json level = nlohmann::json::parse(ReadFile(BARNLOOP_SOURCE_DIR "/levels/Level1.json"));
    for (const nlohmann::json& object : level["objects"]) {
        if (object["name"] != "Quests") continue;
        for (const nlohmann::json& step : object["children"])
            stepReward["Quests/" + step["name"].get<std::string>()] = step["components"][0]["fields"].value("_reward", 0);
    }
    int owed = 0;
    for (const std::string& step : whole.finished) owed += stepReward.at(step);
    EXPECT_GT(whole.rewards, 1);
    EXPECT_EQ(whole.rewardMoney, owed);
}
