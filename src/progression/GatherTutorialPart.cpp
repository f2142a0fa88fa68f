/*
 * Counts matching gathers through the gatherer's event, from StartTutorPart until Activate.
 * OnGather turns the count into progress and calls Activate at the goal, which stops the counting
 * and unlocks the hiring place before the base class finishes the step.
 */
#include "progression/GatherTutorialPart.h"

#include <cmath>

#include "gatherers/PlayerGatherer.h"
#include "platform/core/GameObject.h"
#include "platform/scene/FieldVisitor.h"
#include "purchases/HiringWorkerPlace.h"

void GatherTutorialPart::Fields(engine::FieldVisitor& v) {
    BaseTutorialPart::Fields(v);
    v.Field("_count", _count);
    v.Field("_consumableType", _consumableType);
    v.Field("_gatherer", _gatherer);
    v.Field("_hiringWorkerPlace", _hiringWorkerPlace);
}

engine::GameObject* GatherTutorialPart::TargetObject() const { return &gameObject(); }

void GatherTutorialPart::Awake() {
    _currentCount = 0;
    BaseTutorialPart::Awake();
}

void GatherTutorialPart::OnDestroy() {
    if (_gatherer && !_gatherer->IsDestroyed()) _gatherer->GatherEvent.Unsubscribe(this, &GatherTutorialPart::OnGather);
    BaseTutorialPart::OnDestroy();
}

void GatherTutorialPart::StartTutorPart() {
    if (_gatherer) {
        // Dropping an earlier subscription first keeps a second start from counting one gather
        // twice.
        _gatherer->GatherEvent.Unsubscribe(this, &GatherTutorialPart::OnGather);
        _gatherer->GatherEvent.Subscribe(this, &GatherTutorialPart::OnGather);
    }
    BaseTutorialPart::StartTutorPart();
}

void GatherTutorialPart::OnGather(::ConsumableType kind) {
    if (kind != _consumableType) return;
    ++_currentCount;
    // Integer division: 0 until the count is reached. A count of 0 never completes.
    SetComplitePart(_count > 0 ? static_cast<float>(_currentCount / _count) : 0.f);
    OnUpgradeProgress();
    // With _count 3 the progress goes 0, 0, 1, so the third gather gets here with 1 and completes
    // the step.
    if (std::fabs(_complitePart - 1.f) < 1e-5f) Activate();
}

void GatherTutorialPart::Activate() {
    if (_gatherer) _gatherer->GatherEvent.Unsubscribe(this, &GatherTutorialPart::OnGather);
    if (_hiringWorkerPlace) _hiringWorkerPlace->Unlock();
    BaseTutorialPart::Activate();
}
