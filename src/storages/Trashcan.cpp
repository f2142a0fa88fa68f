/*
 * Pulls items off a gatherer's stack one at a time and makes them vanish. OnTriggerStay chooses
 * the target and StartPut runs PutRoutine, which throws one item and keeps _isReady false during
 * the pause, so repeated contact gives an even pace. PutWithDespawn launches the flight, whose
 * landing callback calls Arrive. An item is tracked by its flight first and by _prevCarrieds after
 * landing, until the next arrival or Clear despawns it.
 */
#include "storages/Trashcan.h"

#include <algorithm>

#include "gatherers/AssistantGatherer.h"
#include "gatherers/PlayerGatherer.h"
#include "items/BaseCarriedObject.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/scene/FieldVisitor.h"
#include "staff/BaseWorkerAI.h"
#include "storages/BodyComponent.h"

Trashcan::Trashcan() = default;
Trashcan::~Trashcan() = default;

void Trashcan::Fields(engine::FieldVisitor& v) {
    v.Field("_arriveTime", _arriveTime);
    v.Field("_jumpPower", _jumpPower);
    v.Field("_timeOffset", _timeOffset);
    v.Field("_endPoint", _endPoint);
    v.Field("_scaleInside", _scaleInside);
    v.Field("_offsetForRotatedObjects", _offsetForRotatedObjects);
}

void Trashcan::Awake() {
    _prevCarrieds.clear();
    // The pause is fixed here, so a later change of _timeOffset does not alter it.
    _waiter = engine::WaitForSeconds{_timeOffset};
    _putCoroutine = std::make_unique<CoroutineWrapper::CoroutineObject>(*this, [this] { return PutRoutine(this); });
    _isReady = true;
}

// A throw cut short by switching the bin off would otherwise never let the
// next one start.
void Trashcan::OnEnable() { _isReady = true; }

void Trashcan::OnDestroy() {
    // The landing callbacks capture this, so a flight left running would call into a destroyed
    // bin.
    for (engine::SequenceHandle& flight : _flights) flight.Kill();
    _flights.clear();
}

void Trashcan::OnTriggerStay(engine::Collider& other) {
    if (PlayerGatherer* player = BodyComponent<PlayerGatherer>(other)) {
        _target = player;
        StartPut();
        return;
    }
    if (BaseWorkerAI* worker = BodyComponent<BaseWorkerAI>(other); worker && worker->GoingToTrashcan()) {
        if (!worker->Gatherer()) return;
        _target = worker->Gatherer();
        StartPut();
    }
}

void Trashcan::StartPut() {
    if (_isReady && _putCoroutine) _putCoroutine->Start();
}

engine::Routine Trashcan::PutRoutine(Trashcan* trashcan) {
    BaseCarriedObject* item = trashcan->_target ? trashcan->_target->PutEndObject() : nullptr;
    // With nothing to throw, the routine ends before touching _isReady, so the next contact can
    // try again at once.
    if (!item) co_return;
    trashcan->_isReady = false;
    trashcan->PutWithDespawn(item);
    co_await trashcan->_waiter;
    trashcan->_isReady = true;
}

void Trashcan::PutWithDespawn(BaseCarriedObject* carried) {
    if (!carried) return;
    engine::Transform& item = carried->transform();
    engine::Transform& end = _endPoint ? *_endPoint : transform();
    item.SetParent(&end, true);
    auto& tweens = engine().Tweens();
    tweens.Scale(item, _scaleInside, _arriveTime);
    engine::Vector3 landing = end.Position();
    // For unit quaternions the dot product is the cosine of half the turn: a 90 degree turn gives
    // about 0.707 and gets the offset, while only turns below roughly 0.16 degrees count as
    // upright.
    const bool upright = engine::Quaternion::Dot(item.Rotation(), engine::Quaternion::Identity()) > 0.999999f;
    if (!upright) landing += _offsetForRotatedObjects;

    // Finished flights are dropped at each throw, which keeps the list from growing for as long as
    // the bin is used.
    std::erase_if(_flights, [](const engine::SequenceHandle& flight) { return !flight.IsActive(); });
    engine::SequenceHandle flight = tweens.Sequence();
    flight.Append(tweens.Jump(item, landing, _jumpPower, 1, _arriveTime))
        .AppendCallback([this, carried] {
            Arrive(carried);
            PutItemEvent.Invoke();
        })
        .SetTarget(&item);
    _flights.push_back(flight);
}

void Trashcan::Arrive(BaseCarriedObject* carried) {
    std::vector<BaseCarriedObject*> shown;
    // The list is emptied before anything is despawned, so the loop runs over a local copy that a
    // reaction to Despawn cannot change.
    shown.swap(_prevCarrieds);
    for (BaseCarriedObject* previous : shown) {
        if (previous != carried) previous->Despawn();
    }
    _prevCarrieds.push_back(carried);
    OnArriveEvent.Invoke();
}

// Items still in flight are not in the list, so they land and show up inside even after a Clear.
void Trashcan::Clear() {
    std::vector<BaseCarriedObject*> shown;
    shown.swap(_prevCarrieds);
    for (BaseCarriedObject* item : shown) item->Despawn();
}
