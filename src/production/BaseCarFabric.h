// A fabric supplied by a delivery car instead of input loaders. While the car
// stands at the building, each cycle makes one product from the load it
// brought; once a cycle ends with the output full, the car drives away
// (departure leg), comes back (arrival leg), turns into its bay (rotated leg)
// and production resumes. Pokes from the output storage while the car is on
// the road change nothing.
//
// The car model is turned about for the bay leg and back when it stands:
// first the car, then each direct child, by a half turn about its own
// vertical axis. The load on the car is shown when it leaves without having
// been used, hidden when products were made from it.
//
// A leg that cannot be driven (not set, no mover, no waypoints) counts as
// driven at once, so the car never hangs on the road.
#pragma once

#include <cstdint>

#include "movement/MoveTo.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "production/BaseJumpFabric.h"
#include "storages/BaseStorage.h"

template <class T>
class BaseCarFabric : public BaseJumpFabric<T> {
    using Base = BaseJumpFabric<T>;

public:
    void Fields(engine::FieldVisitor& v) override {
        Base::Fields(v);
        v.Field("_endPosition", _endPosition);
        v.Field("_car", _car);
        v.Field("_recources", _recources);
        v.Field("_arrivalPath", _arrivalPath);
        v.Field("_rotatedPath", _rotatedPath);
        v.Field("_departurePath", _departurePath);
    }

    void Build() override {
        BaseFabric::Build();
        StartProduce();
    }

    void StartProduce() override {
        if (OnTheRoad()) return;
        if (!_isFull) {
            if (!this->IsReady()) return;
            BaseStorage* output = this->OutputStorage();
            if (output && output->HasRoom()) {
                if (auto* production = this->ProductionCoroutine()) production->Start();
                return;
            }
            _isFull = true;
        }
        RequestDelivery();
    }

    // True while the car drives one of its legs.
    bool OnTheRoad() const { return InProces(_departurePath) || InProces(_arrivalPath) || InProces(_rotatedPath); }
    std::int32_t Counter() const { return _counter; }

protected:
    friend struct FabricTesting;

    engine::Transform* EndPosition() const override { return _endPosition; }
    // The car brings what the fabric works from.
    std::size_t FewestInputs() const override { return 0; }

    // The car may outlive the building.
    void OnDestroy() override {
        Base::OnDestroy();
        Unchain();
    }

    void DoArriveAction(std::int32_t /*currentStorageIndex*/) override { this->TurnAnimaion(true); }
    void DoProduceAction() override {}
    void DoAfterProduceAction(engine::Transform* endPosition) override {
        BaseStorage* output = this->OutputStorage();
        if (!output || !output->HasRoom()) return;
        _despawnResources = true;
        ++_counter;
        this->PushProduct(this->Spawn(), endPosition);
    }
    void TurnAnimaion(bool /*state*/) override {}

    engine::Transform* _endPosition = nullptr;
    engine::Transform* _car = nullptr;
    engine::GameObject* _recources = nullptr;
    MoveTo* _arrivalPath = nullptr;
    MoveTo* _rotatedPath = nullptr;
    MoveTo* _departurePath = nullptr;
    bool _isFull = false;
    bool _despawnResources = false;
    std::int32_t _counter = 0;

private:
    static bool InProces(const MoveTo* leg) { return leg && leg->InProces(); }
    static bool Drivable(const MoveTo* leg) { return leg && leg->Mover() && !leg->Targets().empty(); }

    void RequestDelivery() {
        if (_recources) _recources->SetActive(!_despawnResources);
        if (auto* production = this->ProductionCoroutine()) production->Stop();
        _counter = 0;
        _isFull = false;
        Drive(_departurePath, &BaseCarFabric::OnDeparted);
    }

    // Starts `leg`, `next` running when it finishes; an undrivable leg goes
    // straight to `next`.
    void Drive(MoveTo* leg, void (BaseCarFabric::*next)()) {
        if (!Drivable(leg)) {
            (this->*next)();
            return;
        }
        leg->FinishPathEvent.Subscribe(this, next);
        leg->StartMove();
    }
    void OnDeparted() {
        if (_departurePath) _departurePath->FinishPathEvent.Unsubscribe(this, &BaseCarFabric::OnDeparted);
        Drive(_arrivalPath, &BaseCarFabric::OnCameBack);
    }
    void OnCameBack() {
        if (_arrivalPath) _arrivalPath->FinishPathEvent.Unsubscribe(this, &BaseCarFabric::OnCameBack);
        TurnCarAbout();
        Drive(_rotatedPath, &BaseCarFabric::OnInBay);
    }
    void OnInBay() {
        if (_rotatedPath) _rotatedPath->FinishPathEvent.Unsubscribe(this, &BaseCarFabric::OnInBay);
        TurnCarAbout();
        Arrival();
    }
    void Arrival() {
        _despawnResources = false;
        if (auto* production = this->ProductionCoroutine()) production->Start();
        Unchain();
    }
    void Unchain() {
        if (_departurePath) _departurePath->FinishPathEvent.Unsubscribe(this, &BaseCarFabric::OnDeparted);
        if (_arrivalPath) _arrivalPath->FinishPathEvent.Unsubscribe(this, &BaseCarFabric::OnCameBack);
        if (_rotatedPath) _rotatedPath->FinishPathEvent.Unsubscribe(this, &BaseCarFabric::OnInBay);
    }
    void TurnCarAbout() {
        if (!_car) return;
        const engine::Quaternion halfTurn = engine::Quaternion::Euler(0.f, 180.f, 0.f);
        _car->SetRotation(_car->Rotation() * halfTurn);
        for (engine::Transform* child : _car->Children()) child->SetRotation(child->Rotation() * halfTurn);
    }
};
