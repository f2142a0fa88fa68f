// A live scene with pools of carried items, stepped at 60 frames a second.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "items/BaseCarriedObject.h"
#include "items/CarriedGoods.h"
#include "items/CarriedMaxIdentifier.h"
#include "platform/core/Engine.h"
#include "platform/pool/ObjectPool.h"
#include "platform/tween/TweenManager.h"

// Writes the item's fields directly, so a test can choose height, tilt and price without a scene
// file. Width and depth stay at 1.
struct ItemTesting {
    static void Set(BaseCarriedObject& item, float height, engine::Vector3 tilt, int cost) {
        item._size = {1.f, height, 1.f};
        item._rotationInStack = tilt;
        item._cost = cost;
    }
};

class ItemFixture : public ::testing::Test {
protected:
    // The engine comes first: scene is made from it, and reverse destruction lets the pools go
    // before the engine that owns their objects.
    engine::Engine engine;
    engine::Scene& scene = engine.CreateScene("Items", 1);
    std::vector<std::unique_ptr<engine::ObjectPool>> pools;

    // A derived fixture that overrides this must call it.
    void SetUp() override { scene.Awaken(); }

    // A pool of T whose template has the given height, tilt and price.
    template <class T>
    engine::ObjectPool& PoolOf(float height = 1.f, engine::Vector3 tilt = {}, int cost = 0, std::size_t size = 2) {
        // Holding pools by pointer keeps references returned earlier valid when the vector grows.
        // The factory copies its settings, so it can also run after this call returns.
        pools.push_back(std::make_unique<engine::ObjectPool>(
            [this, height, tilt, cost]() -> engine::GameObject& {
                engine::GameObject& o = scene.CreateObject(T::ClassName);
                o.SetActive(false);
                // A scale other than 1 tells a restored template from a plain reset to 1.
                o.transform().SetLocalScale({2.f, 2.f, 2.f});
                auto* item = o.AddComponent<T>();
                Configure(*item, height, tilt, cost);
                return o;
            },
            size));
        return *pools.back();
    }

    template <class T>
    T* Spawn(engine::ObjectPool& pool) {
        return pool.Spawn().GetComponent<T>();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(1.f / 60.f);
    }

private:
    static void Configure(BaseCarriedObject& item, float height, engine::Vector3 tilt, int cost) {
        ItemTesting::Set(item, height, tilt, cost);
    }
};
