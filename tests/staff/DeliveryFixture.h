// A tiny farm for the delivery car and the thief: the player (with the
// thief's net), a car with its bay and route, two money piles of 50 bills, the
// thief, his spawner, a reward burst and a camera director. Nothing walks on a
// navigation mesh: a test moves a walker where it was sent (Arrive).
#pragma once

#include <sstream>
#include <string>

#include "customers/CarConsumer.h"
#include "customers/CarConsumerGenerator.h"
#include "frame/level/InvariantCheck.h"
#include "gatherers/AssistantGatherer.h"
#include "gatherers/PlayerGatherer.h"
#include "items/AvailableConsumables.h"
#include "items/CarriedGoods.h"
#include "movement/NPCMover.h"
#include "movement/Player.h"
#include "platform/container/Container.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "progression/RewardSpawner.h"
#include "purchases/PurchaseFixture.h"
#include "staff/Thief.h"
#include "staff/ThiefSpawner.h"
#include "storages/MoneyStorage.h"

class Delivery : public PurchaseScene {
protected:
    std::string problems;
    std::ostringstream trace;

    void SetUp() override {
        // Every frame is checked: the thief's bag and the rewards are money in the ledger.
        InvariantCheck::Install(engine).OnBroken([this](const std::string& p) { problems += p; });
        folder = "staff";
        engine.Trace().SetSink(&trace);
        Load("delivery.json");
        Frames(1);
    }
    void TearDown() override {
        engine.Trace().SetSink(nullptr);
        EXPECT_EQ(problems, "");
    }

    CarConsumer& Car() { return Get<CarConsumer>("Car"); }
    CarConsumerGenerator& Generator() { return Get<CarConsumerGenerator>("CarGen"); }
    PlayerGatherer& Wallet() { return Get<PlayerGatherer>("Player"); }
    ::Player& ThePlayer() { return Get<::Player>("Player"); }
    ::Thief& TheThief() { return Get<::Thief>("Thief"); }
    ThiefSpawner& Spawner() { return Get<ThiefSpawner>("ThiefSpawner"); }
    RewardSpawner& Burst() { return Get<RewardSpawner>("Spawner"); }
    MoneyStorage& Pile(const std::string& name) { return Get<MoneyStorage>(name); }

    // The walker is where it was sent, and its mover says so.
    void Arrive(const std::string& walker) {
        auto& mover = Get<NPCMover>(walker);
        mover.transform().SetPosition(mover.Target()->Position());
        mover.GoalAchievingEvent.Invoke();
    }
    engine::Vector3 Where(const std::string& path) { return scene->Find(path)->transform().Position(); }
    void Place(const std::string& path, engine::Vector3 at) {
        scene->Find(path)->transform().SetPosition(at);
        Frames(1);
    }
    // The first kind of the level is on offer: fields and fabrics announce theirs so.
    void OfferMilk() { engine::Container::Of(*scene)->Resolve<AvailableConsumables>().AddConsumable(ConsumableType::Milk); }
    void CarryMilk(int count) {
        auto& milk = engine::Container::Of(*scene)->Resolve<BaseCarriedObject::Factory<CarriedMilk>>();
        for (int i = 0; i < count; ++i) Wallet().Stack().Push(milk.Create(), 1.f, 0.f);
    }
    // Frames until `done`, at most `seconds`; false when it never came.
    template <class Done>
    bool Until(Done done, float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60.f); ++frame) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }
    int Lines(const engine::TraceEvent& event) const {
        const std::string text = trace.str();
        const std::string key = "\"event\":\"" + std::string(event.name) + "\"";
        int n = 0;
        for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1)) ++n;
        return n;
    }
    bool Traced(const std::string& line) const { return trace.str().find(line) != std::string::npos; }
};
