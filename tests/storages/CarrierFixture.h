// Storage tests with carriers walking in and out of the storages' volumes.
#pragma once

#include <cstdint>
#include <string>

#include "gatherers/BaseGatherer.h"
#include "storages/StorageFixture.h"

// The scene fields of a gatherer a test needs.
struct GathererTesting {
    static void Setup(BaseGatherer& gatherer, std::int32_t priority, std::int32_t capacity, engine::Transform* hands) {
        gatherer._priority = priority;
        gatherer._stack.Configure(hands, {}, capacity);
    }
};

// A carrier with no rules beyond the base ones.
class Hand : public BaseGatherer {};

class CarrierFixture : public StorageFixture {
protected:
    // A carrier of class G standing far from everything; its stack holds
    // `capacity` items.
    template <class G = Hand>
    G& MakeGatherer(const std::string& name, std::int32_t priority = 0, std::int32_t capacity = 20) {
        engine::GameObject& object = scene.CreateObject(name);
        object.SetActive(false);
        object.transform().SetPosition(Away());
        engine::GameObject& hands = scene.CreateObject("Hands", &object.transform());
        auto* gatherer = object.AddComponent<G>();
        GathererTesting::Setup(*gatherer, priority, capacity, &hands.transform());
        object.AddComponent<engine::SphereCollider>()->SetRadius(0.5f);
        object.AddComponent<engine::Rigidbody>();
        object.SetActive(true);
        return *gatherer;
    }
    // Walks into (or out of) the storage's volume; the volume notices at the
    // next frame.
    static void Enter(BaseGatherer& gatherer, const BaseStorage& storage) {
        gatherer.transform().SetPosition(storage.transform().Position());
    }
    static void Leave(BaseGatherer& gatherer) { gatherer.transform().SetPosition(Away()); }
    static engine::Vector3 Away() { return {50.f, 0.f, 50.f}; }

    // `count` new items of T on the gatherer's stack.
    template <class T>
    void Give(BaseGatherer& gatherer, engine::ObjectPool& pool, int count) {
        for (int i = 0; i < count; ++i) gatherer.Gather(Spawn<T>(pool));
    }

};
