// A floor hint that grows while the player stands on it and shrinks back when
// the player leaves, each over DurationToActivate seconds.
#pragma once

#include "platform/math/Vector.h"
#include "purchases/BaseActivationZone.h"

class ScaleZone final : public BaseActivationZone {
public:
    void Fields(engine::FieldVisitor& v) override;

    void EnterZone() override;
    void LeaveZone() override;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

protected:
    void Awake() override;

private:
    engine::Vector3 _scaleValue{1.f, 1.f, 1.f};
    engine::Vector3 _startScaleValue{1.f, 1.f, 1.f};
};
