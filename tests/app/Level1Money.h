// What Level1's save records are worth, for the tests that kill or close the
// demo walk and count its money: the prices behind each record (read from the
// level as it loads), the money a data directory's records hold, and the money
// a run's trace says came in and went out.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "frame/guards/MoneyFlow.h"
#include "frame/save/BuyPlaceModel.h"
#include "frame/save/LevelModel.h"
#include "frame/save/PlayerGathererModel.h"
#include "frame/save/RecordCodec.h"
#include "frame/save/StorageModel.h"
#include "frame/save/TutorialModel.h"
#include "frame/save/TutorialPartModel.h"
#include "frame/save/UpgraderModel.h"
#include "gatherers/PlayerGatherer.h"
#include "items/BaseCarriedObject.h"
#include "items/CarriedMoney.h"
#include "platform/container/Container.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/persistence/DataDirectory.h"
#include "purchases/BaseBuyPlace.h"
#include "purchases/BuildPlace.h"
#include "storages/MoneyStorage.h"
#include "support/GameWorld.h"
#include "support/TemporaryDataDirectory.h"
#include "support/TraceText.h"
#include "upgrades/BaseWorkerUpgrader.h"
#include "upgrades/PlayerUpgrader.h"
#include "upgrades/UpgradableObjectInfo.h"

namespace apptest {

namespace fs = std::filesystem;

// What the save records of Level1 are worth, from the level as it loads: the
// price tables behind each upgrade record and the value of the bills each
// money pile's record counts.
struct Level1Prices {
    std::map<std::string, std::vector<std::int32_t>> upgradeCosts;  // record name: costs of speed, then capacity
    std::map<std::string, std::int32_t> upgradeSpeedLevels;         // record name: levels of the speed table
    std::map<std::string, std::int32_t> pileBill;                   // record name: value of one bill
    std::int64_t starting = 0;                                      // money of a first start: starting piles
    std::vector<std::string> moneyRecords;                          // every record that holds money, by name
};

// The same for any level (Level2's kills count its money the same way).
inline Level1Prices PricesOfLevel(const std::string& name, int buildIndex) {
    Level1Prices prices;
    const testsupport::TemporaryDataDirectory data{"barnloop-prices"};
    testsupport::GameWorld game;
    engine::Engine& engine = game.engine;
    engine::SceneErrors errors;
    engine::Scene* scene = game.LoadLevel(name, buildIndex, errors);
    EXPECT_NE(scene, nullptr) << errors.ToString();
    if (!scene) return prices;
    // Buildings behind buy places stand hidden, and so do their stations: raise them all to read their tables.
    for (const auto& object : scene->Objects())
        for (const auto& component : object->Components())
            if (auto* place = dynamic_cast<BuildPlace*>(component.get()); place && place->Building())
                place->Building()->gameObject().SetActive(true);
    engine.Step(1.f / 60.f);  // stations set up their tables and records, piles lay out their bills
    if (const MoneyFlow::Ledger* ledger = MoneyFlow::LedgerOf(*scene)) prices.starting = ledger->Net();
    const auto add = [&](UpgradableObjectInfo& info) {
        std::vector<std::int32_t> costs = info.SpeedUpgradeInfo().Costs();
        costs.resize(static_cast<std::size_t>(info.SpeedUpgradeInfo().MaxLevel()), 0);
        prices.upgradeSpeedLevels[info.SaveName()] = static_cast<std::int32_t>(costs.size());
        for (std::int32_t cost : info.CapacityUpgradeInfo().Costs()) costs.push_back(cost);
        prices.upgradeCosts[info.SaveName()] = costs;
    };
    auto& moneyFactory = engine::Container::Of(*scene)->Resolve<BaseCarriedObject::Factory<CarriedMoney>>();
    for (const auto& object : scene->Objects()) {
        for (const auto& component : object->Components()) {
            if (auto* station = dynamic_cast<BaseWorkerUpgrader*>(component.get())) {
                add(station->BuildingInfo());
                add(station->HelperWorkerInfo());
            } else if (auto* playerStation = dynamic_cast<PlayerUpgrader*>(component.get())) {
                add(playerStation->PlayerInfo());
            } else if (auto* pile = dynamic_cast<MoneyStorage*>(component.get())) {
                CarriedMoney* bill = moneyFactory.Create();
                EXPECT_NE(bill, nullptr);
                if (!bill) continue;
                prices.pileBill[pile->SavePath()] = bill->Cost();
                bill->Despawn();
            } else if (auto* place = dynamic_cast<BaseBuyPlace*>(component.get())) {
                prices.moneyRecords.push_back(place->SavePath());
            } else if (auto* player = dynamic_cast<PlayerGatherer*>(component.get())) {
                prices.moneyRecords.push_back(player->RecordFileNames().front());
            }
        }
    }
    for (const auto& [name, bill] : prices.pileBill) prices.moneyRecords.push_back(name);
    for (const auto& [name, costs] : prices.upgradeCosts) prices.moneyRecords.push_back(name);
    engine.UnloadAllScenes();
    return prices;
}

inline Level1Prices PricesOfLevel1() { return PricesOfLevel("Level1", 1); }

// The money a data directory's records hold, each kind apart.
struct SavedMoney {
    std::int64_t wallet = 0;
    std::int64_t piles = 0;
    std::int64_t paidIn = 0;  // into buy places and upgrade levels
    std::string problems;
    std::int64_t Total() const { return wallet + piles + paidIn; }
};

inline SavedMoney MoneyIn(const fs::path& data, const Level1Prices& prices) {
    SavedMoney money;
    for (const auto& entry : fs::directory_iterator(data)) {
        const std::string name = entry.path().filename().string();
        if (!engine::RecordFileNameProblem(name).empty()) continue;  // the preferences, the lock
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const std::unique_ptr<SaveSystem::IData> record =
            SaveSystem::Decode({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
        if (const auto* wallet = dynamic_cast<const PlayerGathererModel*>(record.get())) {
            money.wallet += wallet->Money();
        } else if (const auto* place = dynamic_cast<const BuyPlaceModel*>(record.get())) {
            money.paidIn += static_cast<std::int64_t>(place->StartCost()) - place->Cost();
        } else if (const auto* levels = dynamic_cast<const UpgraderModel*>(record.get())) {
            // Level 1 of each table is free: such a record has paid nothing, whoever owns it (a
            // station of a building not raised yet has not set up its tables to be found).
            if (levels->CurrentSpeedLevel() <= 1 && levels->CurrentCapacityLevel() <= 1) continue;
            const auto costs = prices.upgradeCosts.find(name);
            if (costs == prices.upgradeCosts.end()) {
                money.problems += " " + name + ": an upgrade record no station of the level owns;";
                continue;
            }
            // Level L has paid the prices of levels 2 to L.
            const std::int32_t speedLevels = prices.upgradeSpeedLevels.at(name);
            for (std::int32_t level = 1; level < levels->CurrentSpeedLevel(); ++level)
                money.paidIn += costs->second.at(static_cast<std::size_t>(level));
            for (std::int32_t level = 1; level < levels->CurrentCapacityLevel(); ++level)
                money.paidIn += costs->second.at(static_cast<std::size_t>(speedLevels + level));
        } else if (const auto* storage = dynamic_cast<const StorageModel*>(record.get())) {
            // Shelves hold goods; only a pile's count is money.
            const auto bill = prices.pileBill.find(name);
            if (bill != prices.pileBill.end()) money.piles += static_cast<std::int64_t>(storage->Count()) * bill->second;
        } else if (!dynamic_cast<const LevelModel*>(record.get()) && !dynamic_cast<const TutorialModel*>(record.get()) &&
                   !dynamic_cast<const TutorialPartModel*>(record.get())) {
            money.problems += " " + name + ": not a record the game reads;";
        }
    }
    return money;
}

// What a run's trace says of the money: what entered the level after it was
// set up (customers' payments, rewards, less what was thrown away or stolen)
// and what purchases took out of it. A level closed before its first frame
// never restores its starting pile, yet keeps it in its record.
struct TracedMoney {
    std::int64_t takenIn = 0;
    std::int64_t spent = 0;
};

inline TracedMoney MoneyTraced(const std::string& trace) {
    TracedMoney money;
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);) {
        const nlohmann::json e = nlohmann::json::parse(line);
        if (!testsupport::IsEvent(e, engine::trace::MoneyFlow)) continue;
        const std::int64_t amount = e["amount"];
        if (e["reason"] == "purchase") money.spent -= amount;
        else if (e["reason"] != "restore") money.takenIn += amount;
    }
    return money;
}

}  // namespace apptest
