// A buy place that hires a worker: CompleteHiringEvent is raised when it is
// paid, and again at every level load once it has been, so the worker upgrader
// listening creates the worker each time. It may stand blocked (no trigger
// volume, the blocked look) until the tutorial unlocks it.
#pragma once

#include "purchases/BaseBuyPlace.h"

namespace engine {
class Collider;
class GameObject;
}  // namespace engine

class HiringWorkerPlace final : public BaseBuyPlace {
public:
    engine::Event<> CompleteHiringEvent;

    void Fields(engine::FieldVisitor& v) override;

    bool Blocked() const { return _blocked; }
    void SetBlocked(bool blocked);
    void Unlock();

protected:
    void Buy() override;
    void RestoreBought() override;
    void LeftBought() override { StopRoutines(); }
    void AfterLoad() override;

private:
    engine::Collider* _collider = nullptr;
    bool _blocked = false;
    engine::GameObject* _unblockedPlane = nullptr;
    engine::GameObject* _blockedPlane = nullptr;
};
