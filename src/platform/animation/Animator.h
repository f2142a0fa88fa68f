// The animation state a character's controller reads: named float and bool
// parameters, per-layer weights and a playback speed.
//
//   engine::Animator* animator = object.AddComponent<engine::Animator>();
//   animator->SetFloat("handSpace", 1.5f);
//   animator->SetLayerWeight(1, 0.5f);   // layers count from 0; layer 0 is the base
//   animator->SetBool("IsCatch", true);
//
// Only the values live here; clips, states and blending belong to whoever
// renders the character. A played state is a name per layer and the time it
// has played, advancing by the scaled frame time x Speed() while the animator
// is enabled (speed 0 holds it on the frame it stands at). A parameter never set reads 0 / false; a layer never
// set reads weight 0 (the base layer 1). Weights are clamped to [0, 1].
// Parameters are kept in the order first set, so dumps and traces are stable.
//
// The controller names the animation set the client plays. Swapping in another
// controller starts it afresh: every parameter and layer weight goes back to its
// default, so a caller that wants to keep a weight reads it first and sets it
// again after the swap.
//
// In a scene file: {"type": "Animator", "fields": {"controller": "Cow", "speed": 1}}.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Component.h"

namespace engine {

// Layers an animator keeps weights for; indices beyond are ignored.
inline constexpr int kMostAnimatorLayers = 32;

class Animator : public Component {
public:
    float GetFloat(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    bool GetBool(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool HasParameter(std::string_view name) const;

    float GetLayerWeight(int layerIndex) const;
    // Ignored for a negative index.
    void SetLayerWeight(int layerIndex, float weight);

    float Speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed; }

    // Starts the named state on the layer, `time` seconds into it.
    void Play(std::string_view state, int layerIndex = 0, float time = 0.f);
    // The state played last on the layer ("" when none) and how long it has played.
    const std::string& PlayingState(int layerIndex = 0) const;
    float StateTime(int layerIndex = 0) const;

    const std::string& Controller() const { return controller_; }
    void SetController(std::string controller);

    // Disabling the component (SetEnabled(false)) pauses whoever plays it;
    // the parameters stay as they are.
    void Fields(FieldVisitor& v) override;

protected:
    void Update() override;

private:
    struct Parameter {
        std::string name;
        float value = 0.f;
    };
    Parameter* Find(std::string_view name);
    const Parameter* Find(std::string_view name) const;
    Parameter& FindOrAdd(std::string_view name);

    std::vector<Parameter> parameters_;
    std::vector<float> layerWeights_;
    struct PlayedState {
        int layer = 0;
        std::string name;
        float time = 0.f;
    };
    std::vector<PlayedState> states_;
    float speed_ = 1.f;
    std::string controller_;
};

}  // namespace engine
