// Level1's demo walk killed at any frame: after every frame, what the writer
// was handed is on disk (as the atomic writer leaves it once it has caught up)
// and nothing more, and the money the records hold must be the money the game
// holds. A kill loses nothing and makes nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "frame/boot/Preload.h"
#include "frame/level/InvariantCheck.h"
#include "frame/guards/MoneyFlow.h"
#include "frame/save/BuyPlaceModel.h"
#include "frame/save/PlayerGathererModel.h"
#include "frame/save/RecordCodec.h"
#include "frame/save/Saver.h"
#include "frame/save/StorageModel.h"
#include "gatherers/PlayerGatherer.h"
#include "items/CarriedMoney.h"
#include "platform/container/Container.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/input/InputScript.h"
#include "platform/persistence/BackgroundWriter.h"
#include "platform/persistence/Clock.h"
#include "platform/persistence/DataDirectory.h"
#include "platform/random/Random.h"
#include "platform/scene/SceneManager.h"
#include "progression/RewardSpawner.h"
#include "purchases/BaseBuyPlace.h"
#include "storages/MoneyStorage.h"
#include "support/GameWorld.h"
#include "support/TemporaryDataDirectory.h"

using namespace engine;
namespace fs = std::filesystem;

namespace moneykill {

constexpr float kStep = 1.f / 60.f;

// The records that hold money, by file name, and what each holds on disk.
struct MoneyRecords {
    std::string wallet;
    std::map<std::string, std::int64_t> pileBill;  // pile record: worth of one bill
    std::map<std::string, const BaseBuyPlace*> places;
    std::map<std::string, std::int64_t> onDisk;

    bool Holds(const std::string& file) const {
        return file == wallet || pileBill.count(file) != 0 || places.count(file) != 0;
    }
    void Read(const std::string& file) {
        std::ifstream in(fs::path(DataPath()) / file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::unique_ptr<SaveSystem::IData> record =
            SaveSystem::Decode({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
        std::int64_t money = 0;
        if (const auto* model = dynamic_cast<const PlayerGathererModel*>(record.get())) {
            money = model->Money();
        } else if (const auto* model = dynamic_cast<const StorageModel*>(record.get())) {
            money = static_cast<std::int64_t>(model->Count()) * pileBill.at(file);
        } else if (const auto* model = dynamic_cast<const BuyPlaceModel*>(record.get())) {
            money = static_cast<std::int64_t>(model->StartCost()) - model->Cost();
        } else {
            ADD_FAILURE() << file << " does not hold the record its owner saves";
        }
        onDisk[file] = money;
    }
    std::int64_t Total() const {
        std::int64_t total = 0;
        for (const auto& [file, money] : onDisk) total += money;
        return total;
    }
};

// The money the live level holds: what its ledger says came in (the wallet
// and every bill out of its pool), what buy places were paid, and reward
// bills given and not made yet.
std::int64_t MoneyHeld(const Scene& level, const MoneyRecords& records, const RewardSpawner* rewards) {
    const MoneyFlow::Ledger* ledger = MoneyFlow::LedgerOf(level);
    std::int64_t money = ledger ? ledger->Net() : 0;
    for (const auto& [file, place] : records.places) money += static_cast<std::int64_t>(place->StartCost()) - place->Cost();
    if (rewards) {
        money += rewards->UnbankedMoney();
        for (const CarriedMoney* bill : rewards->MoneyList()) money -= bill->Cost();
    }
    return money;
}

MoneyRecords RecordsOf(Scene& level) {
    MoneyRecords records;
    auto& bills = Container::Of(level)->Resolve<BaseCarriedObject::Factory<CarriedMoney>>();
    CarriedMoney* probe = bills.Create();
    EXPECT_NE(probe, nullptr);
    const std::int64_t bill = probe ? probe->Cost() : 0;
    if (probe) probe->Despawn();
    for (const auto& object : level.Objects()) {
        for (const auto& component : object->Components()) {
            if (auto* wallet = dynamic_cast<PlayerGatherer*>(component.get())) records.wallet = wallet->RecordFileNames().front();
            if (auto* pile = dynamic_cast<MoneyStorage*>(component.get())) records.pileBill[pile->SavePath()] = bill;
            if (auto* place = dynamic_cast<BaseBuyPlace*>(component.get())) records.places[place->SavePath()] = place;
        }
    }
    return records;
}

// The files named by this frame's `save` lines.
std::vector<std::string> SavedFiles(const std::string& lines) {
    std::vector<std::string> files;
    const std::string key = R"("event":"save","file":")";
    for (auto at = lines.find(key); at != std::string::npos; at = lines.find(key, at + 1)) {
        const auto start = at + key.size();
        files.push_back(lines.substr(start, lines.find('"', start) - start));
    }
    return files;
}

}  // namespace moneykill

using namespace moneykill;

// Both sides of the check change only in frames that save a record or move
// money in or out of the level (a `save` or `money_flow` line): the records on
// disk change by saves alone, and the money held by flows, pieces landing
// (which save) and reward bills being made (which flow). Checking those frames,
// and a quiet one every second, checks a kill after any frame of the walk.
TEST(MoneyKilled, AfterAnyFrameOfTheDemoWalkTheRecordsHoldAllTheMoney) {
    const std::string source = BARNLOOP_SOURCE_DIR;
    SceneErrors errors;
    const std::optional<SceneManifest> manifest = SceneManifest::Load(source + "/levels/scenes.json", errors);
    ASSERT_TRUE(manifest) << errors.ToString();
    const InputScript script = InputScript::Load(source + "/levels/demo-input.json");
    const testsupport::TemporaryDataDirectory data{"barnloop-money-kill"};
    Clock::Set(*DateTime::FromParts(2026, 6, 1, 12, 0, 0, DateTimeKind::Local));
    Rng().Seed(7);

    long checked = 0, afterCollection = 0, piecesFlying = 0, rewardsOut = 0;
    {
        testsupport::GameWorld game;
        Engine& engine = game.engine;
        InvariantCheck::Install(engine).OnBroken([](const std::string& problems) { ADD_FAILURE() << problems; });
        SceneManager manager(engine, game.registry, *manifest);
        ASSERT_TRUE(manager.LoadSceneNow(0, errors)) << errors.ToString();
        for (const auto& scene : engine.Scenes())
            for (const auto& object : scene->Objects())
                if (Preload* preload = object->GetComponent<Preload>()) preload->ForceScene(1);
        std::ostringstream trace;
        engine.Trace().SetSink(&trace);
        ScriptedInput input(script, engine);

        Scene* level = nullptr;
        MoneyRecords records;
        const RewardSpawner* rewards = nullptr;
        const auto frames = static_cast<long>(std::ceil((script.events.back().t + 5.0) / moneykill::kStep));
        for (long frame = 0; frame < frames; ++frame) {
            input.BeforeStep();
            engine.Step(moneykill::kStep);
            const std::string lines = trace.str();
            trace.str("");
            if (!level) {
                Scene* active = manager.ActiveScene();
                if (!active || active->BuildIndex() != 1) continue;
                level = active;
                records = RecordsOf(*level);
                ASSERT_FALSE(records.wallet.empty());
                ASSERT_FALSE(records.pileBill.empty());
                ASSERT_FALSE(records.places.empty());
                for (const auto& object : level->Objects())
                    if (!rewards) rewards = object->GetComponent<RewardSpawner>();
                ASSERT_NE(rewards, nullptr);
                // Whatever the level saved before it went live is on disk too.
                SharedWriter().Flush();
                for (const auto& file : fs::directory_iterator(DataPath()))
                    if (records.Holds(file.path().filename().string())) records.Read(file.path().filename().string());
            }
            const std::vector<std::string> saved = SavedFiles(lines);
            if (saved.empty() && lines.find(R"("event":"money_flow")") == std::string::npos && frame % 60 != 0) continue;
            // Killed here: what the writer was handed is on disk, nothing more.
            SharedWriter().Flush();
            for (const std::string& file : saved)
                if (records.Holds(file)) records.Read(file);
            ++checked;
            const std::int64_t held = MoneyHeld(*level, records, rewards);
            ASSERT_EQ(records.Total(), held) << "killed after frame " << frame << ": " << lines;
            afterCollection += lines.find(R"("event":"collect")") != std::string::npos;
            for (const auto& [file, place] : records.places) piecesFlying += place->InFlight() > 0;
            rewardsOut += !rewards->MoneyList().empty();
        }
        engine.Trace().SetSink(nullptr);
        while (!engine.Scenes().empty()) engine.UnloadScene(*engine.Scenes().back());
    }
    Clock::UseSystemTime();
    // The kills reach every way money waits between two records.
    EXPECT_GT(afterCollection, 0) << "a pile collected in the frame of the kill";
    EXPECT_GT(piecesFlying, 0) << "a buy place's pieces in the air";
    EXPECT_GT(rewardsOut, 0) << "a reward's bills out on the ground";
    std::printf("checked a kill after %ld frames\n", checked);
}
