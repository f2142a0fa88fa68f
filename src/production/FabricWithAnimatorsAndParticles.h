// A fabric run by animators that also has particle systems. Each such fabric
// decides what switching its particles on and off means; empty entries of the
// list are skipped.
#pragma once

#include <vector>

#include "platform/particles/ParticleSystem.h"
#include "production/FabricWithAnimators.h"

template <class T>
class FabricWithAnimatorsAndParticles : public FabricWithAnimators<T> {
public:
    void Fields(engine::FieldVisitor& v) override {
        FabricWithAnimators<T>::Fields(v);
        v.Field("_particles", _particles);
    }

protected:
    friend struct FabricTesting;

    FabricWithAnimatorsAndParticles() = default;

    virtual void ParticlesOn(engine::ParticleSystem& particles) = 0;
    virtual void ParticlesOff(engine::ParticleSystem& particles) = 0;

    void TurnAnimaion(bool state) override {
        FabricWithAnimators<T>::TurnAnimaion(state);
        for (engine::ParticleSystem* particles : _particles) {
            if (!particles) continue;
            if (state) {
                ParticlesOn(*particles);
            } else {
                ParticlesOff(*particles);
            }
        }
    }

    std::vector<engine::ParticleSystem*> _particles;
};
