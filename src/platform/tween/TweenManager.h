// Placeholder until the tween library lands: owns and steps the live tweens.
#pragma once

namespace engine {

class Engine;

class TweenManager {
public:
    explicit TweenManager(Engine& engine) : engine_(&engine) {}
    void Step() {}
    // Kills every tween whose target is `target`, leaving the target as it is.
    int Kill(const void* target) { (void)target; return 0; }

private:
    Engine* engine_;
};

}  // namespace engine
