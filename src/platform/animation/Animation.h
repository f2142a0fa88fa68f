// A legacy clip player: a list of named clips, each played through its own
// state with a time and a playback speed of its own.
//
//   engine::Animation* mill = object.AddComponent<engine::Animation>();
//   mill->AddClip("Spin", 2.f);             // or "clips" in a scene file
//   mill->Play("Spin");
//   for (engine::AnimationState& s : mill->States()) s.SetSpeed(0.f);   // frozen where it is
//
// Playing states advance by the frame's scaled delta x their speed, once a
// frame (frame step 4). A looping state wraps its time into [0, length); a
// state that does not loop stops at its end. Speed 0 keeps a state playing
// but holds its pose, so a later speed 1 continues from that very time.
// With `playAutomatically` the first clip starts whenever the component is
// enabled. Only times live here; what a pose looks like is the renderer's.
//
// In a scene file:
//   {"type": "Animation", "fields": {"clips": [{"name": "Spin", "length": 2, "loop": true}]}}
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"

namespace engine {

class FieldVisitor;

// A clip as the scene describes it.
struct AnimationClip {
    std::string name;
    float length = 1.f;
    bool loop = true;

    void Fields(FieldVisitor& v);
};

class AnimationState {
public:
    explicit AnimationState(const AnimationClip& clip) : clip_(clip) {}

    const std::string& Name() const { return clip_.name; }
    float Length() const { return clip_.length; }
    float Time() const { return time_; }
    void SetTime(float time) { time_ = time; }
    // Time over length; 0 for a clip without length.
    float NormalizedTime() const { return clip_.length > 0.f ? time_ / clip_.length : 0.f; }
    float Speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed; }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }

    void Advance(float delta);

private:
    AnimationClip clip_;
    float time_ = 0.f;
    float speed_ = 1.f;
    bool enabled_ = false;
};

class Animation : public Component {
public:
    void AddClip(std::string name, float length, bool loop = true);

    // Starts the named state from its beginning and stops the others; false
    // when no state has that name. Without a name: the first clip.
    bool Play();
    bool Play(std::string_view name);
    void Stop();
    bool IsPlaying() const;
    bool IsPlaying(std::string_view name) const;

    // Built from the clips on first use, so a state set before the creation
    // step (a fabric freezing its mill) keeps what it was given.
    std::vector<AnimationState>& States();
    const std::vector<AnimationState>& States() const { return const_cast<Animation*>(this)->States(); }
    AnimationState* State(std::string_view name);

    bool PlayAutomatically() const { return playAutomatically_; }
    void SetPlayAutomatically(bool play) { playAutomatically_ = play; }

    void Fields(FieldVisitor& v) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void EnsureStates();

    std::vector<AnimationClip> clips_;
    bool playAutomatically_ = true;
    std::vector<AnimationState> states_;
};

}  // namespace engine
