// Switches blocking volumes on only while a carrier is near: the volumes of
// _colliders are off from creation, on while at least one of the _gatherers
// volumes stands in this object's trigger, and off again when the last leaves.
#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace engine {
class Collider;
}

class CollidersTurner final : public engine::Component {
public:
    void Fields(engine::FieldVisitor& v) override;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    const std::vector<engine::Collider*>& CurrentGatherers() const { return _currentGatherers; }

protected:
    void Awake() override { Turn(false); }

private:
    friend struct MovementTesting;

    void Turn(bool on);

    std::vector<engine::Collider*> _colliders;
    std::vector<engine::Collider*> _gatherers;
    std::vector<engine::Collider*> _currentGatherers;
};
