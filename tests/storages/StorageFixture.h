// A live scene for storage tests, stepped at 60 frames a second: storages
// built from a small layout description, and pools of carried items. Each test
// saves into a data directory of its own, made before the engine and removed
// after it.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "items/BaseCarriedObject.h"
#include "items/CarriedGoods.h"
#include "items/CarriedObjectsStack.h"
#include "items/GathererObjectsStack.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/TriggerWorld.h"
#include "platform/pool/ObjectPool.h"
#include "platform/ui/Text.h"
#include "storages/BaseStorage.h"
#include "support/TemporaryDataDirectory.h"

// How a test storage is laid out; what a scene file would set.
struct StorageLayout {
    // At the fixed step this default is 0.1 x 60 = 6 frames, the pace that tests get back through
    // FramesFor.
    float timeOffset = 0.1f;
    int stacks = 1;
    // Limit of one stack, not of the whole storage: 3 stacks of size 1 have room for three items.
    int stackSize = 10;
    ConsumableType type = ConsumableType::Wheat;
    engine::Text* label = nullptr;
    BaseFabric* fabric = nullptr;
    std::vector<engine::Transform*> usagePositions{};
};

// Writes item fields directly, so a test can give one item an odd tilt or size without a class of
// its own.
struct ItemTesting {
    static void SetRotationInStack(BaseCarriedObject& item, engine::Vector3 tilt) { item._rotationInStack = tilt; }
    static void SetSizeInCart(BaseCarriedObject& item, engine::Vector3 size) { item._sizeInCart = size; }
};

struct StorageTesting {
    // Fields are overwritten but stacks are appended, so a second call on the same storage would
    // leave it with both sets of stacks. Make calls it once, while the object is still inactive.
    static void Apply(BaseStorage& storage, const StorageLayout& layout) {
        storage._timeOffset = layout.timeOffset;
        storage._consumableType = layout.type;
        storage._counterText = layout.label;
        storage._fabric = layout.fabric;
        storage._usagePositions = layout.usagePositions;
        for (int i = 0; i < layout.stacks; ++i) {
            // The stack points are children of the storage, so a test that moves the storage after
            // Make takes its stacks along.
            engine::GameObject& point =
                storage.scene().CreateObject("Stack" + std::to_string(i), &storage.transform());
            auto stack = std::make_unique<CarriedObjectsStack>();
            stack->Configure(&point.transform(), {0.f, 0.5f, 0.f}, layout.stackSize);
            storage._stacks.push_back(std::move(stack));
        }
    }
    template <class S>
    static void SetTakingCoef(S& storage, float coef) {
        storage._takingCoef = coef;
    }
    template <class Cart>
    static void AddBigStack(Cart& cart, engine::Transform& point) {
        auto stack = std::make_unique<GathererObjectsStack>();
        stack->Configure(&point, {});
        cart._bigStacks.push_back(std::move(stack));
    }
    template <class Cart>
    static void SetBigConsumables(Cart& cart, std::vector<ConsumableType> kinds) {
        cart._bigConsuambles = std::move(kinds);
    }
    // Meant for the `configure` callback of Make: the helpers have to be in place before the
    // shelf's object is activated.
    template <class Shelf, class S, class L>
    static void SetShelfHelpers(Shelf& shelf, S* storage, L* loader) {
        shelf._storage = storage;
        shelf._loader = loader;
    }
    // Changes the pace of a storage that already exists; Apply is the place for the starting
    // value.
    static void SetTimeOffset(BaseStorage& storage, float seconds) { storage._timeOffset = seconds; }
    static void SetMaxCount(BaseStorage& storage, int maxCount) { storage.SetMaxCount(maxCount); }
    static std::vector<BaseCarriedObject*> GetAll(BaseStorage& storage) { return storage.GetAll(); }
    static std::vector<BaseCarriedObject*> GetAllArrived(BaseStorage& storage) { return storage.GetAllArrived(); }
};

class StorageFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.f / 60.f;

    // Members are built from top to bottom and destroyed in reverse. The pools go first, then the
    // trigger world and the engine, and the directory last, so whatever is saved during shutdown
    // still has somewhere to go.
    testsupport::TemporaryDataDirectory data{"barnloop-storages"};
    engine::Engine engine;
    engine::TriggerWorld triggers{engine};
    engine::Scene& scene = engine.CreateScene("Farm", 1);
    // Each pool sits behind a unique_ptr, so the references handed out by PoolOf stay valid when
    // this vector grows.
    std::vector<std::unique_ptr<engine::ObjectPool>> pools;

    void SetUp() override { scene.Awaken(); }

    // Builds a storage of class S on a new object; its creation step runs once
    // the layout is applied. `configure` sets the subclass's own fields.
    template <class S, class Configure>
    S& Make(const std::string& name, const StorageLayout& layout, Configure configure) {
        engine::GameObject& object = scene.CreateObject(name);
        // The object stays inactive while it is put together. On an active object the creation
        // step would run inside AddComponent, before the stacks, type and fabric are set.
        object.SetActive(false);
        S* storage = object.AddComponent<S>();
        auto* volume = object.AddComponent<engine::BoxCollider>();
        // A trigger volume two units on a side is the reach of the storage. Storages in one test
        // must stand further apart than that, or one carrier is in reach of both.
        volume->SetIsTrigger(true);
        volume->SetSize({2.f, 2.f, 2.f});
        StorageTesting::Apply(*storage, layout);
        // Runs after Apply, so it can override the layout, and before activation, so the creation
        // step sees its values.
        configure(*storage);
        object.SetActive(true);
        return *storage;
    }
    template <class S>
    S& Make(const std::string& name, const StorageLayout& layout = {}) {
        return Make<S>(name, layout, [](S&) {});
    }

    template <class T>
    engine::ObjectPool& PoolOf(std::size_t size = 4) {
        // The factory captures the fixture and creates each item in its scene, inactive until the
        // pool hands it out. The pool therefore must not outlive the fixture.
        pools.push_back(std::make_unique<engine::ObjectPool>(
            [this]() -> engine::GameObject& {
                engine::GameObject& o = scene.CreateObject(T::ClassName);
                o.SetActive(false);
                o.AddComponent<T>();
                return o;
            },
            size));
        return *pools.back();
    }
    template <class T>
    T* Spawn(engine::ObjectPool& pool) {
        // T has to be the class the pool was made with, because the item is looked up by component
        // type.
        return pool.Spawn().GetComponent<T>();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kFrame);
    }
    // Frames a wait of `seconds` takes at the fixed step.
    static int FramesFor(float seconds) { return static_cast<int>(std::ceil(seconds / kFrame - 1e-3f)); }

    engine::Transform& Point(const std::string& name) { return scene.CreateObject(name).transform(); }

    // Index of the stack holding `item`, or -1.
    static int StackOf(const BaseStorage& storage, const BaseCarriedObject* item) {
        for (std::size_t i = 0; i < storage.Stacks().size(); ++i) {
            for (const BaseCarriedObject* held : storage.Stacks()[i]->ConsumableObjects()) {
                // Compares addresses, so two items of the same kind are told apart.
                if (held == item) return static_cast<int>(i);
            }
        }
        return -1;
    }
};
