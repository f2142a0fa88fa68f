/*
 * Keeps each live particle as a single age in seconds. Play, Stop and Clear go through ForEach,
 * which applies the change to this system and, when asked, to those on descendant objects. Update
 * does nothing unless playing_ is set, and births also need emitting_, so a stopped system goes on
 * ageing until its list is empty.
 */
#include "platform/particles/ParticleSystem.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/scene/FieldVisitor.h"

namespace engine {

namespace {

template <class Action>
void Descend(const Transform& parent, Action& action) {
    for (const Transform* child : parent.Children()) {
        for (ParticleSystem* system : child->gameObject().GetComponents<ParticleSystem>()) action(*system);
        Descend(*child, action);
    }
}

}  // namespace

// Other systems on this same object are not reached, because Descend starts at the children.
template <class Action>
void ParticleSystem::ForEach(bool withChildren, Action action) {
    action(*this);
    if (withChildren) Descend(transform(), action);
}

void ParticleSystem::Play(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& s) { s.PlaySelf(); });
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
    ForEach(withChildren, [behavior](ParticleSystem& s) { s.StopSelf(behavior); });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& s) { s.ClearSelf(); });
}

void ParticleSystem::PlaySelf() {
    if (!IsActiveAndEnabled()) return;
    playing_ = true;
    emitting_ = true;
}

void ParticleSystem::StopSelf(ParticleStopBehavior behavior) {
    emitting_ = false;
    toEmit_ = 0.f;
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) ages_.clear();
    // With particles still in the air playing_ stays set, and Update clears it once the last one
    // dies.
    if (ages_.empty()) playing_ = false;
}

void ParticleSystem::ClearSelf() {
    ages_.clear();
    if (!emitting_) playing_ = false;
}

void ParticleSystem::OnEnable() {
    if (playOnAwake_) PlaySelf();
}

void ParticleSystem::OnDisable() {
    playing_ = false;
    emitting_ = false;
    toEmit_ = 0.f;
    ages_.clear();
}

void ParticleSystem::Update() {
    if (!playing_) return;
    const float delta = engine().DeltaTime();
    for (float& age : ages_) age += delta;
    // Erasing keeps the order and births are appended, so ages_ stays oldest first.
    std::erase_if(ages_, [this](float age) { return age >= lifetime_; });
    if (emitting_) {
        // At a rate of 10 and a delta of 0.25, 2.5 are due: 2 are born and 0.5 waits in toEmit_.
        toEmit_ += emissionRate_ * delta;
        const auto born = static_cast<std::int32_t>(toEmit_);
        toEmit_ -= static_cast<float>(born);
        if (lifetime_ > 0.f) ages_.insert(ages_.end(), static_cast<std::size_t>(born), 0.f);
    } else if (ages_.empty()) {
        playing_ = false;
    }
}

void ParticleSystem::Fields(FieldVisitor& v) {
    // Live particles are kept one by one: rate times lifetime is what they cost.
    v.Field("emissionRate", emissionRate_, Range{0, 1000});
    v.Field("lifetime", lifetime_, Range{0, 60});
    v.Field("playOnAwake", playOnAwake_);
}

}  // namespace engine
