// The developer panel that hosts the cheats: a camera switch, the three speed
// presets and the level drop-down (which the level cheat listens to itself).
// It holds no rules: its buttons only call the cheats.
//
// Hidden unless asked for: the window's debug key toggles it (ToggleAll), the
// command line shows it from the start (`--cheats`, SetShown(true) before the
// first level). Shown or hidden stays so from level to level.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/events/Event.h"

namespace engine {
class Button;
class Engine;
class GameObject;
}  // namespace engine
class CameraCheat;
class SpeedCheat;

class DebugPanel final : public engine::Component {
public:
    void Fields(engine::FieldVisitor& v) override;

    static bool Shown() { return _shown; }
    // Every panel of the loaded scenes follows, and the next level's panel starts so.
    static void SetShown(bool shown) { _shown = shown; }
    static void ToggleAll(engine::Engine& engine);

    void Show(bool shown);
    void Toggle() { Show(!_shown); }
    engine::GameObject* Panel() const { return _panel; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static inline bool _shown = false;

    engine::GameObject* _panel = nullptr;
    engine::Button* _cameraButton = nullptr;
    std::vector<engine::Button*> _presetButtons;
    CameraCheat* _cameraCheat = nullptr;
    SpeedCheat* _speedCheat = nullptr;
    std::vector<std::pair<engine::Button*, engine::EventToken>> _subscriptions;
};
