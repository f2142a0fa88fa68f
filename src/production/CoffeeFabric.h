// The coffee machine: its animators, and steam that plays while it works and
// stops emitting (children included) at rest.
#pragma once

#include "items/CarriedGoods.h"
#include "platform/particles/ParticleSystem.h"
#include "production/FabricWithAnimatorsAndParticles.h"

class CoffeeFabric final : public FabricWithAnimatorsAndParticles<CarriedCoffee> {
protected:
    void ParticlesOn(engine::ParticleSystem& particles) override { particles.Play(); }
    void ParticlesOff(engine::ParticleSystem& particles) override {
        particles.Stop(true, engine::ParticleStopBehavior::StopEmitting);
    }
};
