/*
 * Keeps the two end points of a ground line up to date while a target is set. PointToTarget shows
 * the object and starts the Grow coroutine, which calls Place after a frame wait with the time
 * since the start; EndPointToTarget undoes this.
 */
#include "progression/GroundArrowTutorPointer.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/scene/FieldVisitor.h"

GroundArrowTutorPointer::GroundArrowTutorPointer() = default;
GroundArrowTutorPointer::~GroundArrowTutorPointer() = default;

void GroundArrowTutorPointer::Fields(engine::FieldVisitor& v) {
    v.Field("_offsetY", _offsetY);
    v.Field("_speed", _speed);
}

void GroundArrowTutorPointer::Awake() {
    _growth = std::make_unique<CoroutineWrapper::CoroutineObject>(*this, [this] { return Grow(); });
    _points = {transform().Position(), transform().Position()};
}

void GroundArrowTutorPointer::PointToTarget(engine::Transform* target) {
    _inProcess = true;
    gameObject().SetActive(true);
    SetTarget(target);
    // Needs the target set above; zero seconds puts both ends at the player.
    Place(0.f);
    if (_growth) _growth->Start();
}

void GroundArrowTutorPointer::EndPointToTarget() {
    _inProcess = false;
    SetTarget(nullptr);
    // Reset before the points are read, so both collapse onto the resting position.
    transform().SetLocalPosition(engine::Vector3::Zero());
    _points = {transform().Position(), transform().Position()};
    if (_growth) _growth->Stop();
    gameObject().SetActive(false);
}

engine::Routine GroundArrowTutorPointer::Grow() {
    float travelled = 0.f;
    while (true) {
        co_await engine::WaitForFrame{};
        travelled += engine().DeltaTime();
        Place(travelled);
    }
}

void GroundArrowTutorPointer::Place(float seconds) {
    const engine::Vector3 from = transform().Position();
    _points[1] = from;
    if (!Target()) {
        _points[0] = from;
        return;
    }
    const engine::Vector3 to = Target()->Position() + engine::Vector3{0.f, _offsetY, 0.f};
    // Measured afresh from the player: after 0.5 s at speed 10 the far end is at most 5 units
    // away, and it never passes the target.
    _points[0] = engine::Vector3::MoveTowards(from, to, _speed * seconds);
}
