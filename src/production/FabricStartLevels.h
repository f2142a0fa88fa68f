// Gives one fabric its speed and capacity when the level starts, for a level
// that has no upgrade station for that fabric yet. Without either, a fabric's
// storages hold nothing and it never runs.
//
// In a scene file:
//   {"type": "FabricStartLevels", "fields": {"_fabric": "Mill", "_speed": 1, "_capacity": 10}}
//
// The capacity must fit the stacks of the fabric's output and of each input:
// a storage never takes more than it can lay out, so a larger number would
// only show a count it can never reach. Validation says so.
#pragma once

#include <cstdint>

#include "platform/core/Component.h"

namespace engine {
class AuthoringContext;
}
class BaseFabric;

class FabricStartLevels : public engine::Component {
public:
    void Fields(engine::FieldVisitor& v) override;

    static void CheckCapacityFits(FabricStartLevels& levels, engine::AuthoringContext& context);

protected:
    friend struct FabricTesting;

    // After every creation step of the scene, so the fabric is ready for it.
    void Start() override;

    BaseFabric* _fabric = nullptr;
    float _speed = 1.f;
    std::int32_t _capacity = 1;
};
