/*
 * Samples the transform on every Update into three curves that are also exposed as fields.
 */
#include "movement/MovementGrapgh.h"

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/scene/FieldVisitor.h"

void MovementGrapgh::Fields(engine::FieldVisitor& v) {
    engine::AnimationCurveField(v, "_xPositionCurve", _xPositionCurve);
    engine::AnimationCurveField(v, "_zPositionCurve", _zPositionCurve);
    engine::AnimationCurveField(v, "_yRotationCurve", _yRotationCurve);
}

void MovementGrapgh::Update() {
    // Time is read once so the three keys of a frame share one time stamp. Nothing here removes
    // old keys.
    const float now = static_cast<float>(engine().Time());
    const engine::Vector3 p = transform().Position();
    _xPositionCurve.AddKey({now, p.x});
    _zPositionCurve.AddKey({now, p.z});
    _yRotationCurve.AddKey({now, transform().EulerAngles().y});
}
