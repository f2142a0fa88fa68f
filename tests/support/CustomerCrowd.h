// Level1 at its customer cap with every customer walking: the customers the
// level's own generator has brought in (the wheat and corn shelves are kept
// full meanwhile, as customers only come while there is something to order,
// and emptied once the cap is reached, so that nobody trades any more), each
// then sent from spot to spot of the open ground on its own agent, a new spot
// as soon as it gets near one.
// Shared by the frame allocation test and the customer benchmark, so both
// measure the same crowd.
//
//   CustomerCrowd crowd(*scene);
//   crowd.FillTo(engine, crowd.Cap(), 60 * 120);   // the generator's pace
//   engine.Step(dt); crowd.Drive();                 // every frame
#pragma once

#include <cstddef>
#include <vector>

#include "customers/ConsumerGenerator.h"
#include "items/CarriedGoods.h"
#include "movement/NPCMover.h"
#include "platform/container/Container.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/navigation/NavMeshAgent.h"
#include "storages/BaseStorage.h"

namespace testsupport {

// Level1's wheat and corn shelves filled to the top from the level's own
// pools, as a player stocking them would, or emptied back into them.
class ShelfStock {
public:
    explicit ShelfStock(engine::Scene& scene) {
        engine::Container* container = engine::Container::Of(scene);
        engine::GameObject* wheat = scene.Find("Shop/WheatShelf");
        engine::GameObject* corn = scene.Find("Shop/CornShelf");
        if (!container || !wheat || !corn) return;
        wheat_ = {wheat->GetComponent<BaseStorage>(), container->Resolve<BaseCarriedObject::Factory<CarriedWheat>>()};
        corn_ = {corn->GetComponent<BaseStorage>(), container->Resolve<BaseCarriedObject::Factory<CarriedCorn>>()};
    }
    void FillUp() {
        wheat_.FillUp();
        corn_.FillUp();
    }
    void Empty() {
        wheat_.Empty();
        corn_.Empty();
    }

private:
    template <class T>
    struct Shelf {
        BaseStorage* storage = nullptr;
        BaseCarriedObject::Factory<T> items;
        void FillUp() {
            while (storage && !storage->IsFull()) storage->PushObject(items.Create(), 0.f, 0.f);
        }
        void Empty() {
            while (BaseCarriedObject* item = storage ? storage->GetObject() : nullptr) item->Despawn();
        }
    };
    Shelf<CarriedWheat> wheat_;
    Shelf<CarriedCorn> corn_;
};

class CustomerCrowd {
public:
    explicit CustomerCrowd(engine::Scene& scene) : stock_(scene) {
        if (engine::GameObject* object = scene.Find("Customers")) generator_ = object->GetComponent<ConsumerGenerator>();
    }

    ConsumerGenerator* Generator() const { return generator_; }
    std::size_t Cap() const { return generator_ ? static_cast<std::size_t>(generator_->MaxCount()) : 0; }
    std::size_t Size() const { return agents_.size(); }

    // Steps until `count` customers are in play (or the frames run out), then
    // sends every one of them walking. False when the cap was not reached.
    bool FillTo(engine::Engine& engine, std::size_t count, int maxFrames) {
        if (!generator_) return false;
        for (int i = 0; i < maxFrames && generator_->Consumers().size() < count; ++i) {
            if (i % 60 == 0) stock_.FillUp();
            engine.Step(1.f / 60.f);
        }
        stock_.Empty();
        if (generator_->Consumers().size() < count) return false;
        agents_.clear();
        for (Consumer* c : generator_->Consumers()) {
            // Its own walk (to a shelf's line) ends here; from now on the crowd walks it.
            if (c->Mover()) c->Mover()->StopMove();
            if (auto* agent = c->gameObject().GetComponent<engine::NavMeshAgent>()) agents_.push_back(agent);
        }
        legs_.assign(agents_.size(), 0);
        for (std::size_t i = 0; i < agents_.size(); ++i) Send(i, 0);
        return agents_.size() == count;
    }

    // After a frame: whoever is near its spot walks on to the next.
    void Drive() {
        for (std::size_t i = 0; i < agents_.size(); ++i) {
            engine::NavMeshAgent* a = agents_[i];
            // A customer whose shelf search sends it to a line again stops there; it walks on too.
            if (a->IsStopped() || (!a->PathPending() && a->RemainingDistance() < 0.6f)) Send(i, ++legs_[i]);
        }
    }

    // How many are moving now.
    std::size_t Walking() const {
        std::size_t n = 0;
        for (const engine::NavMeshAgent* a : agents_) n += a->Velocity().Magnitude() > 0.1f ? 1 : 0;
        return n;
    }

private:
    void Send(std::size_t i, int leg) {
        agents_[i]->SetIsStopped(false);
        agents_[i]->SetDestination(Spot(i, leg));
    }

    // Open ground of Level1: the road, the lane and the grass between the fields and the fences.
    static engine::Vector3 Spot(std::size_t agent, int leg) {
        static constexpr float spots[][2] = {{0, -16}, {0, -2}, {-5, -12}, {5, -12}, {-15, -16},
                                             {15, -16}, {-4, 4}, {4, 4},    {-10, 0},  {10, -2}};
        constexpr std::size_t n = sizeof spots / sizeof spots[0];
        const auto& s = spots[(agent * 3 + static_cast<std::size_t>(leg)) % n];
        return {s[0], 0.f, s[1]};
    }

    ConsumerGenerator* generator_ = nullptr;
    ShelfStock stock_;
    std::vector<engine::NavMeshAgent*> agents_;
    std::vector<int> legs_;
};

}  // namespace testsupport
