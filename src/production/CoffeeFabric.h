// The coffee machine: its animators, and steam that plays while it works and
// stops emitting (children included) at rest.
#pragma once

#include <vector>

#include "items/CarriedGoods.h"
#include "platform/particles/ParticleSystem.h"
#include "production/FabricWithAnimators.h"

class CoffeeFabric final : public FabricWithAnimators<CarriedCoffee> {
public:
    void Fields(engine::FieldVisitor& v) override {
        FabricWithAnimators::Fields(v);
        v.Field("_particles", _particles);
    }

protected:
    friend struct FabricTesting;

    void TurnAnimaion(bool state) override {
        FabricWithAnimators::TurnAnimaion(state);
        for (engine::ParticleSystem* particles : _particles) {
            if (!particles) continue;
            if (state) {
                particles->Play();
            } else {
                particles->Stop(true, engine::ParticleStopBehavior::StopEmitting);
            }
        }
    }

private:
    std::vector<engine::ParticleSystem*> _particles;
};
