/*
 * Stores parameters, layer weights and played states in small vectors searched from the front.
 * Setters create missing entries, while getters return defaults without adding any. Update moves
 * the state times on, and SetController empties the three lists but keeps the playback speed.
 */
#include "platform/animation/Animator.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/scene/FieldVisitor.h"

namespace engine {

Animator::Parameter* Animator::Find(std::string_view name) {
    for (auto& p : parameters_) {
        if (p.name == name) return &p;
    }
    return nullptr;
}

const Animator::Parameter* Animator::Find(std::string_view name) const {
    return const_cast<Animator*>(this)->Find(name);
}

// The reference holds only until the next parameter is added, since push_back may move the vector,
// so callers use it at once.
Animator::Parameter& Animator::FindOrAdd(std::string_view name) {
    if (Parameter* p = Find(name)) return *p;
    parameters_.push_back({std::string(name), 0.f});
    return parameters_.back();
}

float Animator::GetFloat(std::string_view name) const {
    const Parameter* p = Find(name);
    return p ? p->value : 0.f;
}

void Animator::SetFloat(std::string_view name, float value) { FindOrAdd(name).value = value; }

// Bools share the float storage, so a parameter set to 0.5 with SetFloat reads as true here.
bool Animator::GetBool(std::string_view name) const { return GetFloat(name) != 0.f; }

void Animator::SetBool(std::string_view name, bool value) { FindOrAdd(name).value = value ? 1.f : 0.f; }

bool Animator::HasParameter(std::string_view name) const { return Find(name) != nullptr; }

float Animator::GetLayerWeight(int layerIndex) const {
    if (layerIndex < 0) return 0.f;
    const auto index = static_cast<std::size_t>(layerIndex);
    if (index < layerWeights_.size()) return layerWeights_[index];
    return layerIndex == 0 ? 1.f : 0.f;
}

void Animator::SetLayerWeight(int layerIndex, float weight) {
    if (layerIndex < 0 || layerIndex >= kMostAnimatorLayers) return;
    const auto index = static_cast<std::size_t>(layerIndex);
    if (index >= layerWeights_.size()) {
        const std::size_t old = layerWeights_.size();
        layerWeights_.resize(index + 1, 0.f);
        // Once the vector has an entry, GetLayerWeight no longer supplies the base layer's default
        // of 1, so it is stored here. Setting layer 2 to 0.5 on an empty list gives 1, 0, 0.5. It
        // comes before the final assignment so that a weight meant for layer 0 still wins.
        if (old == 0) layerWeights_[0] = 1.f;
    }
    layerWeights_[index] = std::clamp(weight, 0.f, 1.f);
}

void Animator::Play(std::string_view state, int layerIndex, float time) {
    // Each layer keeps at most one entry, so playing again replaces its name and time, even for
    // the same state.
    for (PlayedState& s : states_) {
        if (s.layer != layerIndex) continue;
        s.name.assign(state);
        s.time = time;
        return;
    }
    states_.push_back({layerIndex, std::string(state), time});
}

const std::string& Animator::PlayingState(int layerIndex) const {
    // Static, so the returned reference stays valid after the call.
    static const std::string none;
    for (const PlayedState& s : states_)
        if (s.layer == layerIndex) return s.name;
    return none;
}

float Animator::StateTime(int layerIndex) const {
    for (const PlayedState& s : states_)
        if (s.layer == layerIndex) return s.time;
    return 0.f;
}

void Animator::Update() {
    const float delta = engine().DeltaTime() * speed_;
    // State lengths are not known here, so times run on without wrapping or stopping.
    for (PlayedState& s : states_) s.time += delta;
}

void Animator::SetController(std::string controller) {
    controller_ = std::move(controller);
    // This happens even when the same controller name is set again.
    parameters_.clear();
    layerWeights_.clear();
    states_.clear();
}

void Animator::Fields(FieldVisitor& v) {
    v.Field("controller", controller_);
    v.Field("speed", speed_);
}

}  // namespace engine
