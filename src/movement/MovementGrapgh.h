// Records the object's track for inspection: every frame it adds a key (game
// time -> value) to three curves: position x, position z, and the rotation
// about y in degrees.
#pragma once

#include "platform/core/Component.h"
#include "platform/tween/Ease.h"

class MovementGrapgh final : public engine::Component {
public:
    void Fields(engine::FieldVisitor& v) override;

    const engine::AnimationCurve& XPositionCurve() const { return _xPositionCurve; }
    const engine::AnimationCurve& ZPositionCurve() const { return _zPositionCurve; }
    const engine::AnimationCurve& YRotationCurve() const { return _yRotationCurve; }

protected:
    void Update() override;

private:
    engine::AnimationCurve _xPositionCurve;
    engine::AnimationCurve _zPositionCurve;
    engine::AnimationCurve _yRotationCurve;
};
