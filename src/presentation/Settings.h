// The Settings tab of the options menu: sound effects on or off and their
// volume, the music on or off and its volume, and the game's pause. Its
// controls are buttons with stable paths, as every control:
//
//   _soundButton, _musicButton   toggle ("Sound: on" / "Sound: off")
//   _soundLess, _soundMore       the volume a step (_volumeStep of 100) down or up,
//   _musicLess, _musicMore         shown as the fill of _soundSlider / _musicSlider
//   _pauseButton                 pauses the game, or goes on ("Pause" / "Go on")
//
// The values live in the preference store (platform/audio/SoundSettings.h) and
// hold across restarts; the window may also set a volume where the player
// clicks on its slider (SetVolumeAt). The application going to the background
// (the window losing its focus) pauses the game as the button does, and
// coming back goes on unless the button paused it. The window's sound follows
// the settings and the pause; the component lives on an object that stays
// active, and draws nothing itself (_tab is the tab it fills).
#pragma once

#include <cstdint>
#include <string>

#include "platform/audio/SoundSettings.h"
#include "platform/core/Component.h"

namespace engine {
class Button;
class GameObject;
class Image;
}  // namespace engine

class Settings final : public engine::Component {
public:
    void Fields(engine::FieldVisitor& v) override;

    void ToggleSound();
    void ToggleMusic();
    void SoundLess();
    void SoundMore();
    void MusicLess();
    void MusicMore();
    void TogglePause();
    // `fraction` 0 to 1 of the way along a slider: the volume there, in steps.
    void SetVolumeAt(bool music, float fraction);

    bool PausedByPlayer() const { return _pausedByPlayer; }
    engine::GameObject* Tab() const { return _tab; }
    engine::Button* SoundButton() const { return _soundButton; }
    engine::Button* SoundLessButton() const { return _soundLess; }
    engine::Button* SoundMoreButton() const { return _soundMore; }
    engine::Image* SoundSlider() const { return _soundSlider; }
    engine::Button* MusicButton() const { return _musicButton; }
    engine::Button* MusicLessButton() const { return _musicLess; }
    engine::Button* MusicMoreButton() const { return _musicMore; }
    engine::Image* MusicSlider() const { return _musicSlider; }
    engine::Button* PauseButton() const { return _pauseButton; }

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    template <class Fn>
    void ForEachControl(Fn&& fn);
    void OnApplicationPause(bool paused);
    void Show();
    std::int32_t Stepped(std::int32_t volume, std::int32_t steps) const;

    engine::GameObject* _tab = nullptr;
    engine::Button* _soundButton = nullptr;
    engine::Button* _soundLess = nullptr;
    engine::Button* _soundMore = nullptr;
    engine::Image* _soundSlider = nullptr;
    engine::Button* _musicButton = nullptr;
    engine::Button* _musicLess = nullptr;
    engine::Button* _musicMore = nullptr;
    engine::Image* _musicSlider = nullptr;
    engine::Button* _pauseButton = nullptr;
    std::int32_t _volumeStep = 10;

    bool _pausedByPlayer = false;
    bool _pausedByApplication = false;
    bool _shown = false;
    engine::SoundLevels _showing;
    bool _showingPause = false;
};
