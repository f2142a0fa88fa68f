// A small shop for the customer tests: an engine stepped at 1/60 s, pools of
// order lines, goods and bills, and customers that walk by being put where
// they are sent (no navigation mesh: a test moves them).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "items/AvailableConsumables.h"
#include "customers/AvailableOrderLoaders.h"
#include "customers/AvailableShelfs.h"
#include "customers/Consumer.h"
#include "customers/ConsumerGenerator.h"
#include "customers/ConsumersQueue.h"
#include "customers/IndependentConsumer.h"
#include "items/Order.h"
#include "customers/OrderGenerator.h"
#include "gatherers/IndependentConsumerGatherer.h"
#include "customers/CarriedBox.h"
#include "items/CarriedGoods.h"
#include "items/CarriedMoney.h"
#include "movement/NPCMover.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/pool/ObjectPool.h"
#include "platform/random/Random.h"
#include "presentation/BoxAnimation.h"
#include "storages/SceneFields.h"
#include "storages/Trashcan.h"
#include "support/TemporaryDataDirectory.h"

constexpr float kShopFrame = 1.f / 60.f;

struct CustomersTesting {
    // All four limits are plain ints, so swapped arguments still compile; the order is smallest
    // count, largest count, variants, then the limit for the level.
    static void SetOrderCounts(OrderGenerator& g, int min, int max, int variants, int perScene) {
        g._minResourceCount = min;
        g._maxRecourceCount = max;
        g._maxVarientCount = variants;
        g._maxResourceCountOnLevel = perScene;
    }
    static void Generate(BaseConsumerGenerator& g) { g.Generate(); }
};

// The pool factories below call this once for each object they make, not at each spawn, so a price
// stays with the object through its reuse.
struct ItemPrice {
    static void Set(BaseCarriedObject& item, std::int32_t cost) { item.SetCost(cost); }
};

// Member order matters here. Members are built top to bottom and destroyed bottom to top, so the
// pools go first, then the engine with its scene, then the lists its components use, and the data
// directory last.
class CustomersShop : public ::testing::Test {
protected:
    testsupport::TemporaryDataDirectory data{"barnloop-customers"};
    // Before the engine: components unsubscribe from them when the scene goes.
    AvailableConsumables consumables;
    AvailableShelfs shelfs;
    AvailableOrderLoaders loaders;
    engine::Engine engine;
    // Bound from the engine, so it has to stay declared after it; the pool factories below create
    // their objects through this reference.
    engine::Scene& scene = engine.CreateScene("Shop", 1);

    engine::ObjectPool orderPool{[this]() -> engine::GameObject& {
                                     engine::GameObject& o = scene.CreateObject("Order");
                                     o.SetActive(false);
                                     o.AddComponent<Order>();
                                     return o;
                                 },
                                 0};

    template <class T>
    engine::ObjectPool& GoodsPool(std::int32_t cost) {
        // Each call adds another pool, even for the same goods; a test looping over five prices
        // ends up with five. Holding them by pointer keeps the references already returned valid
        // when the vector grows.
        pools_.push_back(std::make_unique<engine::ObjectPool>(
            [this, cost]() -> engine::GameObject& {
                engine::GameObject& o = scene.CreateObject(T::ClassName);
                o.SetActive(false);
                ItemPrice::Set(*o.AddComponent<T>(), cost);
                return o;
            },
            0));
        return *pools_.back();
    }
    // T should be the type the pool was made with, because the factory adds only that component to
    // its objects.
    template <class T>
    T* Item(engine::ObjectPool& pool) {
        return pool.Spawn().GetComponent<T>();
    }

    // A generator with these weights, awake; `start` kinds on offer from its first frame.
    template <class G = OrderGenerator>
    G& MakeOrderGenerator(const std::vector<nlohmann::json>& weights, const std::vector<std::string>& start = {},
                          const nlohmann::json& extra = nlohmann::json::object()) {
        // The first generator is named Orders0, the next Orders1. A test that refers to "Orders0"
        // by name therefore depends on its generator being the first one made.
        engine::GameObject& object = scene.CreateObject("Orders" + std::to_string(made_++));
        object.SetActive(false);
        G& g = *object.AddComponent<G>();
        // The extra fields are copied first, so the weights and starting kinds written next win
        // over the same keys in them.
        nlohmann::json fields = extra;
        fields["_resourceProbabilities"] = nlohmann::json(weights);
        fields["_startConsumables"] = nlohmann::json(start);
        SetFields(g, fields);
        // Fields and dependencies are both set while the object is inactive; activating it earlier
        // would wake the generator without them.
        g.Constructor(Order::Factory(orderPool), &consumables);
        object.SetActive(true);
        return g;
    }
    static nlohmann::json Weight(const char* kind, float weight) {
        return {{"_consumableType", kind}, {"_orderPartProbability", weight}, {"_sprite", std::string(kind) + ".png"}};
    }

    engine::Transform& Spot(const std::string& name, engine::Vector3 at) {
        engine::GameObject& o = scene.CreateObject(name);
        o.transform().SetPosition(at);
        return o.transform();
    }

    // A customer prefab (mover, carrier with a hand stack, box with its bin
    // and lid), pooled; T is Consumer or IndependentConsumer.
    template <class T>
    engine::ObjectPool& CustomerPool(float rotation = 0.2f) {
        // The rotation is captured by value because the factory outlives this call and runs again
        // whenever the pool needs another customer.
        pools_.push_back(std::make_unique<engine::ObjectPool>(
            [this, rotation]() -> engine::GameObject& {
                // Unique names, so the fields below find this copy's parts by path.
                const std::string name = "Customer" + std::to_string(customersMade_++);
                engine::GameObject& body = scene.CreateObject(name);
                body.SetActive(false);
                engine::GameObject& hands = scene.CreateObject("Hands", &body.transform());
                engine::GameObject& box = scene.CreateObject("Box", &body.transform());
                box.transform().SetLocalPosition({0.f, 1.f, 0.4f});
                engine::GameObject& inside = scene.CreateObject("Inside", &box.transform());
                // Kinematic, so forces and gravity don't move a customer; its position is left to
                // the mover and the test.
                body.AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
                body.AddComponent<engine::SphereCollider>()->SetRadius(0.3f);
                auto* mover = body.AddComponent<NPCMover>();
                auto* gatherer = body.AddComponent<IndependentConsumerGatherer>();
                auto* bin = box.AddComponent<Trashcan>();
                auto* lid = box.AddComponent<BoxAnimation>();
                auto* carried = box.AddComponent<CarriedBox>();
                T* customer = body.AddComponent<T>();
                (void)mover;
                SetFields(*gatherer, {{"_stack", {{"_startPoint", PathOf(hands)}, {"_maxSize", 10}}}});
                SetFields(*bin, {{"_endPoint", PathOf(inside)}, {"_arriveTime", 0.1}});
                // Landing (0.1 s) and lid (0.25 s) are short enough to fit in the one second a
                // test waits for a box to be filled, shut and picked up.
                SetFields(*lid, {{"_duration", 0.25}});
                // Both paths name the box itself, since the bin and the lid are components of that
                // one object.
                SetFields(*carried, {{"_trashcan", PathOf(box)}, {"_animation", PathOf(box)}});
                gatherer->Constructor(BaseCarriedObject::Factory<CarriedMoney>(bills));
                nlohmann::json fields = {{"_mover", PathOf(body)},
                                         {"_box", PathOf(box)},
                                         {"_gatherer", PathOf(body)},
                                         {"_rotationDuration", rotation}};
                SetFields(*customer, fields);
                // For a plain Consumer this branch is discarded at compile time. The match is
                // exact, so a type derived from IndependentConsumer would not be wired here
                // either.
                if constexpr (std::is_same_v<T, IndependentConsumer>) {
                    SetFields(*customer, {{"_waitFreePlaceOnShelf", 1.0}});
                    // orderGenerator is read when the factory runs, so a test must set it before
                    // the first spawn; customers already made keep the old pointer.
                    customer->Constructor(orderGenerator, &shelfs, &loaders);
                }
                return body;
            },
            0));
        return *pools_.back();
    }

    // Comes straight from orderPool with no generator involved, so a test chooses kind and count
    // and can ask the pool whether the line has gone back.
    Order* Line(ConsumableType kind, int count) {
        Order* order = orderPool.Spawn().GetComponent<Order>();
        order->SetConsumableType(kind);
        order->SetCount(count);
        return order;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kShopFrame);
    }
    // Adding 0.5 rounds to the nearest frame, so a quotient just under 18 for 0.3 s still gives 18
    // steps instead of 17. Less than half a frame gives none.
    void Seconds(float s) { Frames(static_cast<int>(s / kShopFrame + 0.5f)); }

    static std::string PathOf(engine::GameObject& o) { return o.Path(); }

    // One pool of bills, each priced 10, serves the customers of every CustomerPool in the test.
    engine::ObjectPool bills{[this]() -> engine::GameObject& {
                                 engine::GameObject& o = scene.CreateObject("Bill");
                                 o.SetActive(false);
                                 ItemPrice::Set(*o.AddComponent<CarriedMoney>(), 10);
                                 return o;
                             },
                             0};
    // Not owned: the generator is a component of a scene object. It stays null unless a test sets
    // it.
    OrderGenerator* orderGenerator = nullptr;

private:
    std::vector<std::unique_ptr<engine::ObjectPool>> pools_;
    // Both counters start at 0 for each test, as gtest builds a new fixture every time, so object
    // names repeat from test to test.
    int made_ = 0;
    int customersMade_ = 0;
};
