/*
 * Connects the panel's buttons to the cheats and keeps one shown flag for all panels. Awake
 * subscribes and applies the flag, OnDestroy takes the subscriptions back with the tokens kept in
 * _subscriptions.
 */
#include "cheats/DebugPanel.h"

#include "cheats/CameraCheat.h"
#include "cheats/SpeedCheat.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/ui/Button.h"

void DebugPanel::Fields(engine::FieldVisitor& v) {
    v.Field("_panel", _panel, engine::Required{});
    v.Field("_cameraButton", _cameraButton);
    v.Field("_presetButtons", _presetButtons, engine::Required{});
    v.Field("_cameraCheat", _cameraCheat);
    v.Field("_speedCheat", _speedCheat);
}

void DebugPanel::Awake() {
    if (_cameraButton && _cameraCheat) {
        CameraCheat* cheat = _cameraCheat;
        _subscriptions.emplace_back(_cameraButton, _cameraButton->onClick.Subscribe([cheat] { cheat->ChangeCamera(); }));
    }
    if (_speedCheat) {
        SpeedCheat* cheat = _speedCheat;
        for (std::size_t i = 0; i < _presetButtons.size(); ++i) {
            // A button's place in the list is its preset number, so the third button calls
            // SetPreset(2).
            const auto preset = static_cast<std::int32_t>(i);
            _subscriptions.emplace_back(_presetButtons[i],
                                        _presetButtons[i]->onClick.Subscribe([cheat, preset] { cheat->SetPreset(preset); }));
        }
    }
    Show(_shown);
}

void DebugPanel::OnDestroy() {
    for (auto& [button, token] : _subscriptions) {
        // A button can be destroyed before this panel, so its event is touched only while it
        // lives.
        if (!button->IsDestroyed()) button->onClick.Unsubscribe(token);
    }
    _subscriptions.clear();
}

void DebugPanel::Show(bool shown) {
    _shown = shown;
    if (_panel) _panel->SetActive(shown);
}

void DebugPanel::ToggleAll(engine::Engine& engine) {
    // Worked out once, before the loop: Show writes the shared flag, so calling Toggle on two
    // panels would leave them in opposite states.
    const bool shown = !_shown;
    _shown = shown;
    for (const auto& scene : engine.Scenes()) {
        for (const auto& object : scene->Objects()) {
            if (DebugPanel* panel = object->GetComponent<DebugPanel>()) panel->Show(shown);
        }
    }
}
