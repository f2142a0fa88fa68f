// A fabric shown by particle systems (an oven's smoke and sparks): while it
// works each one's object is active and playing; at rest they stop emitting,
// children included, and the particles already out live on. Empty entries
// of the list are skipped.
#pragma once

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/particles/ParticleSystem.h"
#include "production/BaseJumpFabric.h"

template <class T>
class FabricWithParticles : public BaseJumpFabric<T> {
public:
    void Fields(engine::FieldVisitor& v) override {
        BaseJumpFabric<T>::Fields(v);
        v.Field("_particles", _particles);
    }

protected:
    friend struct FabricTesting;

    FabricWithParticles() = default;

    void TurnAnimaion(bool state) override {
        for (engine::ParticleSystem* particles : _particles) {
            if (!particles) continue;
            if (state) {
                particles->gameObject().SetActive(true);
                particles->Play();
            } else {
                particles->Stop(true, engine::ParticleStopBehavior::StopEmitting);
            }
        }
    }

    std::vector<engine::ParticleSystem*> _particles;
};
