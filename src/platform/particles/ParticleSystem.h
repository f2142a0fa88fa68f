// A particle emitter as the game drives it: playing, emitting, and the
// particles in the air, counted and aged (what they look like is the renderer's).
//
//   engine::ParticleSystem* smoke = chimney.AddComponent<engine::ParticleSystem>();
//   smoke->Play();                                  // this one and those on child objects
//   smoke->Stop();                                  // emission stops; emitted particles live out
//   smoke->Stop(false, engine::ParticleStopBehavior::StopEmittingAndClear);
//
// While emitting, `emissionRate` particles a second are born (fractions carry
// over between frames); each lives `lifetime` seconds of scaled time. A
// stopped system keeps IsPlaying() true until its last particle has died.
// Play() and Stop() reach the systems on descendant objects unless told not
// to; an inactive object cannot play. Disabling the component (or
// deactivating its object) clears it; with `playOnAwake` it plays again
// whenever it is enabled.
//
// In a scene file:
//   {"type": "ParticleSystem", "fields": {"emissionRate": 20, "lifetime": 1.5, "playOnAwake": false}}
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"

namespace engine {

class FieldVisitor;

enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

class ParticleSystem : public Component {
public:
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    void Clear(bool withChildren = true);

    bool IsPlaying() const { return playing_; }
    bool IsEmitting() const { return emitting_; }
    std::int32_t ParticleCount() const { return static_cast<std::int32_t>(ages_.size()); }
    // Seconds lived by each particle in the air, oldest first (for drawing them).
    const std::vector<float>& Ages() const { return ages_; }

    float EmissionRate() const { return emissionRate_; }
    void SetEmissionRate(float perSecond) { emissionRate_ = perSecond; }
    float Lifetime() const { return lifetime_; }
    void SetLifetime(float seconds) { lifetime_ = seconds; }
    bool PlayOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }

    void Fields(FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    template <class Action>
    void ForEach(bool withChildren, Action action);
    void PlaySelf();
    void StopSelf(ParticleStopBehavior behavior);
    void ClearSelf();

    float emissionRate_ = 10.f;
    float lifetime_ = 1.f;
    bool playOnAwake_ = true;

    bool playing_ = false;
    bool emitting_ = false;
    float toEmit_ = 0.f;
    std::vector<float> ages_;  // seconds lived, one per particle in the air
};

}  // namespace engine
