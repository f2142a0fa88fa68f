// The game executable end to end: options, exit statuses, boot choices across
// runs on one data directory, and byte-identical traces for identical runs.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "frame/save/BuyPlaceModel.h"
#include "frame/save/PlayerGathererModel.h"
#include "frame/save/RecordCodec.h"
#include "frame/save/StorageModel.h"
#include "support/TemporaryDataDirectory.h"
#include "support/TraceText.h"

namespace fs = std::filesystem;

namespace {

const std::string kFixtures = BARNLOOP_SOURCE_DIR "/tests/app/fixtures/";

struct Result {
    int status = -1;
    std::string out;
    std::string err;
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
    testsupport::TemporaryDataDirectory scratch{"barnloop-runner", testsupport::TemporaryDataDirectory::Use::Plain};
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
    for (const char* option : {"--headless", "--level", "--seconds", "--seed", "--input", "--trace", "--data-dir"})
        EXPECT_NE(r.out.find(option), std::string::npos) << option;
}

struct BadCase {
    const char* name;
    std::string args;
    const char* said;  // part of the message on stderr
};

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

// The whole demo walk through Level1, twice on fresh data: the traces match
// byte for byte, and the walk really harvests both fields, fills the shelves,
// collects the money pile and bakes (a trace of nothing would match trivially).
TEST_F(Runner, TheSameRunWritesTheSameTraceTwice) {
    std::vector<std::string> traces;
    for (const char* name : {"a", "b"}) {
        const fs::path trace = dir / (std::string(name) + ".jsonl");
        const Result r = Run("--headless --seconds 60 --seed 7 --input " BARNLOOP_SOURCE_DIR "/levels/demo-input.json" +
                             Data(name) + " --trace " + trace.string());
        ASSERT_EQ(r.status, 0) << r.err;
        traces.push_back(ReadFile(trace));
    }
    EXPECT_EQ(traces[0], traces[1]);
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
         })
        EXPECT_NE(t.find(line), std::string::npos) << line << "\n" << t;
    EXPECT_EQ(t.find("wall"), std::string::npos);
}

// Level1 starts with six bills on the cash desk's pile. The demo walk ends on
// the pile: one step collects all six into the wallet, and the pile's record
// is written at once and again a second later. The next run on the same data
// restores the empty pile instead of a new starting pile.
TEST_F(Runner, TheDemoWalkCollectsTheStartingPileOnce) {
    struct PileRun {
        int collects = 0;
        int collected = 0;
        int balance = -1;
        std::vector<int> pileSavesAfter;
    };
    std::vector<PileRun> runs;
    for (const char* name : {"first", "second"}) {
        const fs::path trace = dir / (std::string(name) + ".jsonl");
        const Result r = Run("--headless --seconds 40 --seed 7 --input " BARNLOOP_SOURCE_DIR "/levels/demo-input.json" +
                             Data() + " --trace " + trace.string());
        ASSERT_EQ(r.status, 0) << r.err;
        PileRun run;
        int collectFrame = -1;
        std::vector<int> pileSaves;
        std::istringstream lines(ReadFile(trace));
        for (std::string line; std::getline(lines, line);) {
            const nlohmann::json e = nlohmann::json::parse(line);
            const int frame = e["frame"];
            if (testsupport::IsEvent(e, engine::trace::Collect)) {
                EXPECT_EQ(e["storage"], "Shop/CashDesk/MoneyPile");
                EXPECT_EQ(e["gatherer"], "Player");
                ++run.collects;
                run.collected += e["count"].get<int>();
                collectFrame = frame;
            } else if (testsupport::IsEvent(e, engine::trace::Money)) {
                run.balance = e["balance"];
            } else if (testsupport::IsEvent(e, engine::trace::Save) && e["file"] == "MoneyPileLevel1") {
                pileSaves.push_back(frame);
            }
        }
        for (int frame : pileSaves) {
            if (collectFrame >= 0 && frame >= collectFrame) run.pileSavesAfter.push_back(frame - collectFrame);
        }
        runs.push_back(run);
    }
    EXPECT_EQ(runs[0].collects, 1);
    EXPECT_EQ(runs[0].collected, 6);
    EXPECT_EQ(runs[0].balance, 60);
    ASSERT_GE(runs[0].pileSavesAfter.size(), 2u);
    EXPECT_EQ(runs[0].pileSavesAfter[0], 0);
    EXPECT_NEAR(runs[0].pileSavesAfter[1], 60, 1);  // _timeBeforeSaveMoney of 1 s

    EXPECT_EQ(runs[1].collects, 0);
    EXPECT_EQ(runs[1].balance, -1);  // the wallet never moved: nothing on the pile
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

// The demo walk closed at many instants: before, at and just after the one
// collection of the starting pile (six bills of 10, at 30.30 s), through the
// wallet's quiet time, and well after it, through the hiring and the hen
// house bought with pieces in the air. Whenever the game closes, the records
// together hold the 60 there are: what left the pile is in the wallet or paid
// into a buy place, and the wallet on disk is the balance the game showed.
TEST_F(Runner, ClosingTheDemoWalkAtAnyInstantKeepsEveryBill) {
    const std::vector<double> instants = {5.0,   20.0,  30.25, 30.30, 30.32, 30.35, 30.4, 30.5,
                                          30.6,  30.7,  30.75, 30.8,  30.85, 31.0,  45.0, 59.8,
                                          60.0,  60.2,  64.0,  64.3,  66.0};
    std::vector<std::string> runs;
    for (std::size_t i = 0; i < instants.size(); ++i)
        runs.push_back("--headless --seed 7 --seconds " + std::to_string(instants[i]) +
                       " --input " BARNLOOP_SOURCE_DIR "/levels/demo-input.json" + Data("quit" + std::to_string(i)));
    const std::vector<Result> results = RunAll(runs);
    int collectedBefore = 0;
    for (std::size_t i = 0; i < instants.size(); ++i) {
        SCOPED_TRACE("closed at " + std::to_string(instants[i]) + " s");
        const Result& r = results[i];
        ASSERT_EQ(r.status, 0) << r.err;
        const fs::path data = dir / ("quit" + std::to_string(i));
        const auto wallet = Record<PlayerGathererModel>(data / "Player");
        const auto pile = Record<StorageModel>(data / "MoneyPileLevel1");
        ASSERT_TRUE(wallet && pile);
        int paidIn = 0;
        for (const char* place : {"HireCornHandLevel1", "BuyHenHouseLevel1"})
            if (const auto bought = Record<BuyPlaceModel>(data / place))
                paidIn += static_cast<int>(bought->StartCost()) - bought->Cost();
        EXPECT_EQ(wallet->Money() + 10 * pile->Count() + paidIn, 60);
        EXPECT_EQ(wallet->Money(), r.Last()["money"].get<int>()) << "the balance on disk is the one the game held";
        if (wallet->Money() > 0) ++collectedBefore;
    }
    // Some instants fall before the collection and most after it, or the sum proves little.
    EXPECT_GT(collectedBefore, 0);
    EXPECT_LT(collectedBefore, static_cast<int>(instants.size()));
}

}  // namespace

// The demo walk carries wheat through the mill and the bakery to the bread
// shelf. Every fabric along the way makes one product per cycle: the mill one
// flour from each two wheat put into it, the bakery one bread from each flour,
// and all the bread ends on the shelf.
TEST_F(Runner, TheDemoWalkRunsWheatThroughFlourToBreadOnTheShelf) {
    const fs::path trace = dir / "chain.jsonl";
    const Result r = Run("--headless --seconds 60 --seed 7 --input " BARNLOOP_SOURCE_DIR "/levels/demo-input.json" +
                         Data() + " --trace " + trace.string());
    ASSERT_EQ(r.status, 0) << r.err;
    std::map<std::string, int> produced;  // fabric/kind
    std::map<std::string, int> put;       // storage/kind
    std::map<std::string, int> harvested;  // kind
    int firstFlour = -1;
    int firstBread = -1;
    int banked = 0;  // bills into the wallet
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
    EXPECT_EQ(said("sold: "), "  sold:      nothing") << "no customers in the demo walk yet";
    // By 60 s the walk has collected the starting pile and begun paying for the corn shelf's hand.
    EXPECT_EQ(banked, 60);
    EXPECT_GT(spent, 0);
    EXPECT_EQ(said("money: "), "  money:     " + std::to_string(banked - spent) + " in the wallet (" +
                                   std::to_string(banked) + " collected, " + std::to_string(spent) + " spent)")
        << r.out;
}

// The demo walk goes on spending what it collected: it hires the corn shelf's
// hand, raises the hen house, and buys a speed and a capacity level through
// the upgrade menu's buttons; the hand then stocks the shelf by itself. Twice
// on fresh data, the same bytes.
TEST_F(Runner, TheDemoWalkBuysHiresAndUpgradesTheSameWayTwice) {
    std::vector<std::string> traces;
    for (const char* name : {"a", "b"}) {
        const fs::path trace = dir / (std::string(name) + "-buying.jsonl");
        const Result r = Run("--headless --seconds 95 --seed 7 --input " BARNLOOP_SOURCE_DIR "/levels/demo-input.json" +
                             Data(std::string(name) + "-buying") + " --trace " + trace.string());
        ASSERT_EQ(r.status, 0) << r.err;
        traces.push_back(ReadFile(trace));
    }
    EXPECT_EQ(traces[0], traces[1]);
    const std::string& t = traces[0];
    for (const std::string& line : {
             testsupport::EventText(engine::trace::BuyPiece, R"(,"place":"HireCornHand","amount":4,"left":11)"),
             testsupport::EventText(engine::trace::Bought, R"(,"place":"HireCornHand")"),
             testsupport::EventText(engine::trace::Hired, R"(,"place":"HireCornHand","worker":"CornHand")"),
             testsupport::EventText(engine::trace::Bought, R"(,"place":"BuyHenHouse")"),
             testsupport::EventText(engine::trace::Upgrade, R"(,"object":"Player","track":"speed","level":2,"price":10)"),
             testsupport::EventText(engine::trace::Upgrade, R"(,"object":"Mill/MillStation/building","track":"capacity","level":2)"),
             testsupport::EventText(engine::trace::Put, R"(,"gatherer":"CornHand","storage":"Shop/CornShelf","kind":"Corn")"),
         })
        EXPECT_NE(t.find(line), std::string::npos) << line;
    // Every piece that left the wallet landed on its place: what the places took is what was spent.
    int taken = 0;
    std::istringstream lines(t);
    for (std::string line; std::getline(lines, line);) {
        const nlohmann::json e = nlohmann::json::parse(line);
        if (testsupport::IsEvent(e, engine::trace::BuyPiece)) taken += e["amount"].get<int>();
    }
    EXPECT_EQ(taken, 15 + 20);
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

    const Result fine = Run("--headless --seconds 2 --scenes " + kFixtures + "scenes.json" + Data());
    EXPECT_EQ(fine.status, 0) << fine.err;
    EXPECT_EQ(fine.Last()["saved"], true);
    EXPECT_EQ(fine.Last()["failed_writes"], 0);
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
