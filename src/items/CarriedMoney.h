// A money bill. Its Cost is the bill's value.
//
// A bill lying in the world is banked by the player touching its sphere
// volume. A building or other navigation obstacle touching it grows the sphere
// to radius 100, so the player reaches a bill stuck in a wall from nearly
// anywhere. Going back to the pool restores the radius and switches the volume
// off; spawning does not switch it on again, so a reused bill is picked up
// only once whoever scatters it (the reward burst) turns its volume on.
//
// A copy fresh from its template has never been returned, so it would carry
// the template's volume as it is: on, in a level whose template has it on. A
// bill paid onto a money pile, handed out or flying to a carrier would then
// bank itself when it brushes the player and be counted again by whoever holds
// it. Spawning therefore leaves every bill the way a return leaves it: volume
// off, whether the copy is new or reused.
#pragma once

#include "items/BaseCarriedObject.h"
#include "items/IItemHolder.h"

namespace engine {
class Collider;
class SphereCollider;
}  // namespace engine
class IBillCatcher;

class CarriedMoney final : public BaseCarriedObject, public IItemHolder {
public:
    static constexpr ::ConsumableType Kind = ::ConsumableType::Money;
    static constexpr const char* ClassName = "CarriedMoney";
    static constexpr float ObstacleRadius = 100.f;
    CarriedMoney() : BaseCarriedObject(Kind) {}

    engine::SphereCollider* Collider() const { return _collider; }
    void SetCollider(engine::SphereCollider* collider) { _collider = collider; }

    void Fields(engine::FieldVisitor& v) override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnSpawned(engine::ObjectPool& pool) override;
    void OnDespawned() override;
    // A bill whose pickup volume is on lies in the world, waiting for the
    // player: that is a holder of its own, and the only one it may have.
    void VisitHeldItems(HeldItems& held) override;

protected:
    void Start() override;

private:
    engine::SphereCollider* _collider = nullptr;
    IBillCatcher* _player = nullptr;  // the player that last touched it
    float _radius = 0.f;
    bool _radiusCaptured = false;
};
