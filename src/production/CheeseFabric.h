// The cheese dairy: its animators, and particles that appear only while it
// works (on: shown and played; off: emission stopped, children left alone,
// and hidden).
#pragma once

#include <vector>

#include "items/CarriedGoods.h"
#include "platform/core/GameObject.h"
#include "platform/particles/ParticleSystem.h"
#include "production/FabricWithAnimators.h"

class CheeseFabric final : public FabricWithAnimators<CarriedCheese> {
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
                particles->gameObject().SetActive(true);
                particles->Play();
            } else {
                particles->Stop(false, engine::ParticleStopBehavior::StopEmitting);
                particles->gameObject().SetActive(false);
            }
        }
    }

private:
    std::vector<engine::ParticleSystem*> _particles;
};
