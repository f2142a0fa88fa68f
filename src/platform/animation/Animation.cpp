/*
 * Plays clips by moving a time value in one state per clip. The states are built from the clip
 * list by EnsureStates whenever the two sizes differ, and Play, Stop and Update then work on the
 * states alone. Update hands the frame's delta to each state, and Advance decides whether it
 * wraps, ends or goes on.
 */
#include "platform/animation/Animation.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/scene/FieldVisitor.h"

namespace engine {

void AnimationClip::Fields(FieldVisitor& v) {
    v.Field("name", name);
    v.Field("length", length);
    v.Field("loop", loop);
}

void AnimationState::Advance(float delta) {
    if (!enabled_) return;
    time_ += delta * speed_;
    // Handled first because fmod by a zero length has no valid result. A looping clip stays
    // enabled at time 0, and any other ends at once.
    if (clip_.length <= 0.f) {
        time_ = 0.f;
        if (!clip_.loop) enabled_ = false;
        return;
    }
    if (clip_.loop) {
        time_ = std::fmod(time_, clip_.length);
        // fmod keeps the sign, so backward play needs a shift: with length 2, 2.2 wraps to 0.2,
        // while -0.2 becomes 1.8.
        if (time_ < 0.f) time_ += clip_.length;
    } else if (time_ >= clip_.length) {
        time_ = clip_.length;
        enabled_ = false;
    } else if (time_ < 0.f) {
        time_ = 0.f;
        enabled_ = false;
    }
}

void Animation::AddClip(std::string name, float length, bool loop) {
    // Existing states are brought level first, so both lists grow by one and no later rebuild
    // resets them. Growing the list can invalidate pointers obtained from State().
    EnsureStates();
    clips_.push_back({std::move(name), length, loop});
    states_.emplace_back(clips_.back());
}

void Animation::EnsureStates() {
    if (states_.size() == clips_.size()) return;
    // A rebuild discards the times, speeds and enabled flags of the old states.
    states_.clear();
    for (const AnimationClip& clip : clips_) states_.emplace_back(clip);
}

std::vector<AnimationState>& Animation::States() {
    EnsureStates();
    return states_;
}

void Animation::Awake() { EnsureStates(); }

void Animation::OnEnable() {
    if (playAutomatically_ && !IsPlaying()) Play();
}

bool Animation::Play() {
    if (States().empty()) return false;
    return Play(states_.front().Name());
}

bool Animation::Play(std::string_view name) {
    // Looked up before anything is stopped, so an unknown name leaves the current clip playing.
    AnimationState* wanted = State(name);
    if (!wanted) return false;
    for (AnimationState& state : States()) state.SetEnabled(false);
    wanted->SetTime(0.f);
    wanted->SetEnabled(true);
    return true;
}

void Animation::Stop() {
    for (AnimationState& state : States()) {
        state.SetEnabled(false);
        state.SetTime(0.f);
    }
}

bool Animation::IsPlaying() const {
    for (const AnimationState& state : States()) {
        if (state.Enabled()) return true;
    }
    return false;
}

bool Animation::IsPlaying(std::string_view name) const {
    for (const AnimationState& state : States()) {
        if (state.Name() == name) return state.Enabled();
    }
    return false;
}

AnimationState* Animation::State(std::string_view name) {
    for (AnimationState& state : States()) {
        if (state.Name() == name) return &state;
    }
    return nullptr;
}

void Animation::Update() {
    const float delta = engine().DeltaTime();
    for (AnimationState& state : States()) state.Advance(delta);
}

void Animation::Fields(FieldVisitor& v) {
    v.Field("clips", clips_);
    v.Field("playAutomatically", playAutomatically_);
}

}  // namespace engine
