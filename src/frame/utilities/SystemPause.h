// The pause switch: pausing freezes scaled game time (time scale 0), so every
// routine timer, tween and walker stops; Restart() sets the time scale back to 1.
// The game has one engine; these take it explicitly.
#pragma once

namespace engine {
class Engine;
}

class SystemPause {
public:
    static bool IsPaused() { return _isPaused; }
    static void Pause(engine::Engine& engine);
    static void Restart(engine::Engine& engine);

private:
    static inline bool _isPaused = false;
};
