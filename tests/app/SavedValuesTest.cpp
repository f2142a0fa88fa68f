// Saved values Level1 cannot hold (edited, or written by an older game) are
// repaired as the level loads, each traced once as `repaired`, and the game
// plays on with the repaired values.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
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
#include "frame/save/TutorialModel.h"
#include "frame/save/UpgraderModel.h"
#include "support/TemporaryDataDirectory.h"
#include "support/TraceText.h"

namespace {

namespace fs = std::filesystem;

void Write(const fs::path& path, const SaveSystem::IData& record) {
    const std::vector<std::uint8_t> bytes = SaveSystem::Encode(record);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(SavedValues, EachValueLevel1CannotHoldIsRepairedTracedOnceAndTheGamePlaysOn) {
    const testsupport::TemporaryDirectory data{"barnloop-repair"};
    struct Case {
        std::string record, field;
        std::int32_t old;
        std::int32_t repaired;
    };
    const std::vector<Case> cases = {
        {"Player", "_money", -500, 0},
        {"WheatShelfCarriedWheatLevel1", "_count", -7, 0},
        {"MoneyPileLevel1", "_count", -3, 0},
        {"BuyMillLevel1", "_cost", 50, 20},
        {"Quest", "_currentPartIndex", -5, 0},
        // Levels beyond a table and a shelf count beyond its slots are settled by the owner's own
        // restore (speed: the last value, shown one level below the table's top; capacity: the
        // first); the trace says what it settled on. A level 0 is a restore of its own (shown as
        // level 0, the next purchase reaches level 1) and no repair.
        {"Upgrader", "_currentSpeedLevel", 99, 3},
        {"Upgrader", "_currentCapacityLevel", -3, 0},
        {"WheatShelfStationstorage", "_currentSpeedLevel", 99, 0},
        {"BreadShelfCarriedBreadLevel1", "_count", 50, 8},
    };
    const auto storage = [](std::int32_t count) {
        StorageModel model;
        model.SetCount(count);
        return model;
    };
    const auto levels = [](std::int32_t speed, std::int32_t capacity) {
        UpgraderModel model;
        model.SetCurrentSpeedLevel(speed);
        model.SetCurrentCapacityLevel(capacity);
        return model;
    };
    PlayerGathererModel wallet;
    wallet.SetMoney(-500);
    Write(data.Path() / "Player", wallet);
    Write(data.Path() / "WheatShelfCarriedWheatLevel1", storage(-7));
    Write(data.Path() / "MoneyPileLevel1", storage(-3));
    Write(data.Path() / "BreadShelfCarriedBreadLevel1", storage(50));
    BuyPlaceModel mill;
    mill.SetStartCost(20.f);
    mill.SetCost(50);
    Write(data.Path() / "BuyMillLevel1", mill);
    TutorialModel quest;
    quest.SetCurrentPartIndex(-5);
    Write(data.Path() / "Quest", quest);
    Write(data.Path() / "Upgrader", levels(99, -3));
    Write(data.Path() / "WheatShelfStationstorage", levels(99, 0));

    const fs::path trace = data.Path() / "trace.jsonl";
    const std::string command = BARNLOOP_BIN_DIR "/barnloop --headless --level 1 --seconds 3 --data-dir " +
                                data.Path().string() + " --trace " + trace.string() + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the game plays on";

    std::map<std::pair<std::string, std::string>, std::vector<nlohmann::json>> repaired;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
        const nlohmann::json e = nlohmann::json::parse(line);
        if (testsupport::IsEvent(e, engine::trace::Repaired)) repaired[{e["record"].get<std::string>(), e["field"].get<std::string>()}].push_back(e);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record + " " + c.field);
        const auto& lines = repaired[{c.record, c.field}];
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0]["old"], c.old);
        EXPECT_EQ(lines[0]["new"], c.repaired);
    }
    EXPECT_EQ(repaired.size(), cases.size()) << "nothing else is repaired";

    // What an owner's restore settles stays in the record until the next change writes a sound value.
    const auto upgrades = SaveSystem::Decode(Read(data.Path() / "Upgrader"));
    ASSERT_NE(dynamic_cast<const UpgraderModel*>(upgrades.get()), nullptr);
    EXPECT_EQ(dynamic_cast<const UpgraderModel&>(*upgrades).CurrentSpeedLevel(), 99);
    const auto bread = SaveSystem::Decode(Read(data.Path() / "BreadShelfCarriedBreadLevel1"));
    ASSERT_NE(dynamic_cast<const StorageModel*>(bread.get()), nullptr);
    EXPECT_EQ(dynamic_cast<const StorageModel&>(*bread).Count(), 50);
}

}  // namespace
