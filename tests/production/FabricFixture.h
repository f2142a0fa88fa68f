// Fabric tests: a fabric between real input loaders and a real output
// storage, in a live scene stepped at 60 frames a second.
//
// Times are chosen off the frame grid (0.31 s, not 0.3 s), so that a wait
// ends on one well-defined frame: ceil(seconds x 60) frames after it began.
#pragma once

#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "items/AvailableConsumables.h"
#include "platform/animation/Animator.h"
#include "production/BaseFabric.h"
#include "production/BaseJumpFabric.h"
#include "production/FabricProgressRing.h"
#include "storages/CarrierFixture.h"
#include "storages/ResourceLoader.h"
#include "storages/Storage.h"

class MoveTo;

struct FabricTesting {
    static void SetRing(FabricProgressRing& view, BaseFabric* fabric, engine::Image* ring) {
        view._fabric = fabric;
        view._ring = ring;
    }
    struct Timing {
        float produceTime = 1.01f;
        float arrivalTime = 0.31f;
        float jumpPower = 1.f;
    };
    static void Apply(BaseFabric& fabric, const Timing& timing, std::vector<InputStorageInfo> inputs,
                      BaseStorage* output) {
        fabric._produceTime = timing.produceTime;
        fabric._recourcesArrivalTime = timing.arrivalTime;
        fabric._recourcesJumpPower = timing.jumpPower;
        fabric._inputStorageInfos = std::move(inputs);
        fabric._outputStorage = output;
    }
    template <class T>
    static void SetScaling(BaseJumpFabric<T>& fabric, float duration, float value) {
        fabric._scalingDuration = duration;
        fabric._scalingValue = value;
    }
    template <class F, class List>
    static void SetAnimations(F& fabric, List list) {
        fabric._animations = std::move(list);
    }
    template <class F, class List>
    static void SetParticles(F& fabric, List list) {
        fabric._particles = std::move(list);
    }
    struct CarLegs {
        MoveTo* arrival;
        MoveTo* rotated;
        MoveTo* departure;
    };
    template <class F>
    static void SetCar(F& fabric, engine::Transform* endPosition, engine::Transform* car, engine::GameObject* load,
                       CarLegs legs) {
        fabric._endPosition = endPosition;
        fabric._car = car;
        fabric._recources = load;
        fabric._arrivalPath = legs.arrival;
        fabric._rotatedPath = legs.rotated;
        fabric._departurePath = legs.departure;
    }
    template <class F>
    static void SetMilk(F& barn, float scalingDuration, std::vector<engine::GameObject*> feeds,
                        std::vector<engine::Animator*> cows) {
        barn._scalingDuration = scalingDuration;
        barn._eatingWheals = std::move(feeds);
        barn._cowsAnimators = std::move(cows);
    }
};

class FabricFixture : public CarrierFixture {
protected:
    struct Input {
        int amount;
        ConsumableType kind;
    };
    // A fabric of class F named `name`, its loaders (one per input) and its
    // output storage of kind `product`; nothing has capacity until
    // UpgradeCapacity. `configure` sets F's own fields before it wakes.
    template <class F, class Configure>
    F& MakeFabric(const std::string& name, std::vector<Input> inputs, ConsumableType product,
                  FabricTesting::Timing timing, Configure configure) {
        engine::GameObject& object = scene.CreateObject(name);
        object.SetActive(false);
        F& fabric = *object.AddComponent<F>();
        Wire(fabric, name, inputs, product, timing);
        configure(fabric);
        object.SetActive(true);
        return fabric;
    }
    // The same for a fabric made by the component registry; `configure` runs
    // on it (and its object) before it wakes.
    template <class Configure>
    BaseFabric& MakeFabric(std::unique_ptr<engine::Component> made, const std::string& name, std::vector<Input> inputs,
                           ConsumableType product, Configure configure) {
        engine::GameObject& object = scene.CreateObject(name);
        object.SetActive(false);
        auto* fabric = dynamic_cast<BaseFabric*>(object.AddComponent(std::move(made)));
        EXPECT_NE(fabric, nullptr) << name;
        Wire(*fabric, name, inputs, product, {});
        configure(*fabric);
        object.SetActive(true);
        return *fabric;
    }
    void Wire(BaseFabric& fabric, const std::string& name, const std::vector<Input>& inputs, ConsumableType product,
              const FabricTesting::Timing& timing) {
        std::vector<InputStorageInfo> infos;
        for (std::size_t i = 0; i < inputs.size(); ++i) {
            const std::string index = std::to_string(i);
            auto& loader = Make<ResourceLoader>(name + "Input" + index,
                                                {.stackSize = 20, .type = inputs[i].kind, .fabric = &fabric});
            loaders.push_back(&loader);
            engine::Transform& end = Point(name + "End" + index);
            end.SetPosition({3.f, 1.f, static_cast<float>(i)});
            infos.emplace_back(inputs[i].amount, &loader, &end);
        }
        output = &Make<Storage>(name + "Output", {.stackSize = 20, .type = product, .fabric = &fabric});
        FabricTesting::Apply(fabric, timing, std::move(infos), output);
    }
    template <class F>
    F& MakeFabric(const std::string& name, std::vector<Input> inputs, ConsumableType product,
                  FabricTesting::Timing timing = {}) {
        return MakeFabric<F>(name, std::move(inputs), product, timing, [](F&) {});
    }

    // `count` new items of T lying in input `index`.
    template <class T>
    void Fill(std::size_t index, engine::ObjectPool& pool, int count) {
        for (int i = 0; i < count; ++i) loaders[index]->PushObject(Spawn<T>(pool), 1.f, 0.1f);
    }

    // Everything the fabric raises, with the frame it was raised in.
    struct Log {
        std::vector<std::int32_t> arrivals;
        std::vector<std::uint64_t> arrivalFrames;
        std::vector<std::uint64_t> produceFrames;
        std::vector<std::uint64_t> afterFrames;
    };
    void Watch(BaseFabric& fabric) {
        auto log = std::make_shared<Log>();
        logs.push_back(log);
        fabric.ArriveEvent.Subscribe([this, log](std::int32_t index) {
            log->arrivals.push_back(index);
            log->arrivalFrames.push_back(engine.FrameCount());
        });
        fabric.ProduceEvent.Subscribe([this, log] { log->produceFrames.push_back(engine.FrameCount()); });
        fabric.AfterProduceEvent.Subscribe(
            [this, log](engine::Transform*) { log->afterFrames.push_back(engine.FrameCount()); });
    }
    const Log& Logged(std::size_t index = 0) const { return *logs.at(index); }

    // Steps until `done` holds, at most `limit` frames; the number of frames stepped.
    template <class Done>
    int FramesUntil(Done done, int limit = 2000) {
        int frames = 0;
        while (!done() && frames < limit) {
            Frames(1);
            ++frames;
        }
        return frames;
    }

    std::vector<ResourceLoader*> loaders;
    Storage* output = nullptr;
    std::vector<std::shared_ptr<Log>> logs;
};
