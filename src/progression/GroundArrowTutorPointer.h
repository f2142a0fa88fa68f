// A line on the ground from the player towards a step's target. It lives on
// an object that moves with the player: point 1 is the player's end (this
// object's position), point 0 the far end, which travels out towards the
// target (raised by _offsetY) at _speed units per second and then stays on it
// while the player walks. Pointing again restarts the growth from the player.
//
// A model: the client draws the line between Point(1) and Point(0) while
// InProcess holds.
#pragma once

#include <array>
#include <memory>

#include "frame/coroutines/CoroutineObject.h"
#include "platform/math/Vector.h"
#include "progression/BaseTutorPointer.h"

class GroundArrowTutorPointer final : public BaseTutorPointer {
public:
    GroundArrowTutorPointer();
    ~GroundArrowTutorPointer() override;

    void Fields(engine::FieldVisitor& v) override;

    void PointToTarget(engine::Transform* target) override;
    void EndPointToTarget() override;
    using BaseTutorPointer::EndPointToTarget;

    bool InProcess() const { return _inProcess; }
    engine::Vector3 Point(int index) const { return _points[static_cast<std::size_t>(index & 1)]; }
    float Speed() const { return _speed; }

protected:
    void Awake() override;

private:
    engine::Routine Grow();
    void Place(float travelled);

    float _offsetY = 0.2f;
    float _speed = 10.f;
    std::array<engine::Vector3, 2> _points{};
    std::unique_ptr<CoroutineWrapper::CoroutineObject> _growth;
    bool _inProcess = false;
};
