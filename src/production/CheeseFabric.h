// The cheese dairy: its animators, and particles that appear only while it
// works (on: shown and played; off: emission stopped, children left alone,
// and hidden).
#pragma once

#include "items/CarriedGoods.h"
#include "platform/core/GameObject.h"
#include "platform/particles/ParticleSystem.h"
#include "production/FabricWithAnimatorsAndParticles.h"

class CheeseFabric final : public FabricWithAnimatorsAndParticles<CarriedCheese> {
protected:
    void ParticlesOn(engine::ParticleSystem& particles) override {
        particles.gameObject().SetActive(true);
        particles.Play();
    }
    void ParticlesOff(engine::ParticleSystem& particles) override {
        particles.Stop(false, engine::ParticleStopBehavior::StopEmitting);
        particles.gameObject().SetActive(false);
    }
};
