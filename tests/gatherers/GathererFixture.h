// A tiny level for the gatherer tests: an engine stepped at 1/60 s, pools of
// carried items with chosen measures, field crops and carriers with a stack.
// Each test saves into a data directory of its own, made before the engine
// and removed after it.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gatherers/HumanGatherer.h"
#include "gatherers/PlayerGatherer.h"
#include "items/BaseConsumableObject.h"
#include "items/CarriedGoods.h"
#include "items/CarriedMoney.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/pool/ObjectPool.h"
#include "support/TemporaryDataDirectory.h"

constexpr float kFrame = 1.f / 60.f;

// How a template item looks: its height in a stack, hand width, tilt and price.
struct ItemLook {
    float height = 1.f;
    float handSpace = 1.f;
    engine::Vector3 tilt{};
    std::int32_t cost = 0;
};

struct ItemTesting {
    static void Look(BaseCarriedObject& item, const ItemLook& look) {
        item._size = {1.f, look.height, 1.f};
        item._handSpace = look.handSpace;
        item._rotationInStack = look.tilt;
        item._cost = look.cost;
    }
    static void SetHandSpace(BaseConsumableObject& crop, float handSpace) { crop._handSpace = handSpace; }
};

struct GathererTesting {
    static void Configure(BaseGatherer& g, int capacity, engine::Transform* startPoint, float jumpTime = 0.25f,
                          int priority = 0) {
        g._stack.Configure(startPoint, {}, capacity);
        g._jumpTime = jumpTime;
        g._priority = priority;
    }
    static void SetAnimator(HumanGatherer& g, engine::Animator* animator, int layer) {
        g._animator = animator;
        g._gatheringAnimationLayerIndex = layer;
    }
    static void SetInitCost(PlayerGatherer& p, std::int32_t initCost) { p._wallet._initCost = initCost; }
    static void SetSaveDelay(PlayerGatherer& p, float seconds) { p._wallet._timeBeforeSaveMoney = seconds; }
    static void SetFlight(PlayerGatherer& p, float seconds) { p._wallet._curve = engine::AnimationCurve::Linear(0.f, 0.f, seconds, 1.f); }
    static void SetPop(PlayerGatherer& p, float value, float seconds) {
        p._volumeIncreaseValue = value;
        p._volumeIncreaseTime = seconds;
    }
    static void SetCatcher(PlayerGatherer& p, int layer, engine::GameObject* net, float catchDuration) {
        p._cathingAnimationLayerIndex = layer;
        p._catchObject = net;
        p._catchDuration = catchDuration;
    }
    static void SetNotifications(PlayerGatherer& p, std::vector<MoneyNotification*> labels, engine::Transform* place,
                                 float delay, float rise, float riseTime) {
        p._moneyNotifications = std::move(labels);
        p._gatherMoneyPlace = place;
        p._durationMoneyNotificationFlyStart = delay;
        p._moneyNotificationFlyOffset = {0.f, rise, 0.f};
        p._moneyNotificationFlyTime = riseTime;
    }
    static void SetMoneyText(PlayerGatherer& p, engine::Text* text) { p._wallet._moneyText = text; }
};

class GathererLevel : public ::testing::Test {
protected:
    testsupport::TemporaryDataDirectory data{"barnloop-gatherers"};
    engine::Engine engine;
    engine::Scene& scene = engine.CreateScene("Farm", 1);

    // A pool of T whose copies look like `look`; `dress` adds what else the template has.
    template <class T>
    engine::ObjectPool& Pool(ItemLook look = {}, std::function<void(engine::GameObject&, T&)> dress = {}) {
        auto* pool = new engine::ObjectPool(
            [this, look, dress]() -> engine::GameObject& {
                engine::GameObject& o = scene.CreateObject(std::string(T::ClassName) + std::to_string(made_++));
                o.SetActive(false);
                T& item = *o.AddComponent<T>();
                ItemTesting::Look(item, look);
                if (dress) dress(o, item);
                return o;
            },
            0);
        pools_.emplace_back(pool);
        return *pool;
    }
    template <class T>
    T* Spawn(engine::ObjectPool& pool) {
        return pool.Spawn().GetComponent<T>();
    }

    // A carrier object with a stack anchor child; configured before the scene wakes.
    template <class G>
    G& MakeCarrier(const std::string& name, int capacity) {
        engine::GameObject& body = scene.CreateObject(name);
        engine::GameObject& anchor = scene.CreateObject("StackPoint", &body.transform());
        anchor.transform().SetLocalPosition({0.f, 1.f, 0.5f});
        G* g = body.AddComponent<G>();
        GathererTesting::Configure(*g, capacity, &anchor.transform());
        return *g;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kFrame);
    }

private:
    std::vector<std::unique_ptr<engine::ObjectPool>> pools_;
    int made_ = 0;
};
