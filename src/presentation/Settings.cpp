/*
 * Turns presses and slider clicks into writes to SoundSettings, then redraws the captions and
 * fills from what the store holds. No volume or on/off state is owned here: the component keeps
 * only a copy of what it last drew, so that Show can run every frame and return early. The pause
 * is kept as two separate flags, one for the player and one for the application, and the game
 * restarts only when both are clear.
 */
#include "presentation/Settings.h"

#include <algorithm>
#include <cmath>

#include "frame/utilities/SystemPause.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using engine::SoundSettings;

void Settings::Fields(engine::FieldVisitor& v) {
    v.Field("_tab", _tab);
    v.Field("_soundButton", _soundButton);
    v.Field("_soundLess", _soundLess);
    v.Field("_soundMore", _soundMore);
    v.Field("_soundSlider", _soundSlider);
    v.Field("_musicButton", _musicButton);
    v.Field("_musicLess", _musicLess);
    v.Field("_musicMore", _musicMore);
    v.Field("_musicSlider", _musicSlider);
    v.Field("_pauseButton", _pauseButton);
    v.Field("_volumeStep", _volumeStep);
}

// Each control with what pressing it does, for binding and unbinding alike.
template <class Fn>
void Settings::ForEachControl(Fn&& fn) {
    // Unassigned buttons are passed on as null, so each callback has to test for that itself.
    fn(_soundButton, &Settings::ToggleSound);
    fn(_soundLess, &Settings::SoundLess);
    fn(_soundMore, &Settings::SoundMore);
    fn(_musicButton, &Settings::ToggleMusic);
    fn(_musicLess, &Settings::MusicLess);
    fn(_musicMore, &Settings::MusicMore);
    fn(_pauseButton, &Settings::TogglePause);
}

void Settings::Awake() {
    ForEachControl([this](engine::Button* button, void (Settings::*press)()) {
        if (button) button->onClick.Subscribe(this, press);
    });
    engine::Application::PauseEvent().Subscribe(this, &Settings::OnApplicationPause);
    Show();
}

void Settings::OnDestroy() {
    // The pause event is reached statically and not through this object, so the subscription must
    // be taken back before the component goes.
    engine::Application::PauseEvent().Unsubscribe(this, &Settings::OnApplicationPause);
    ForEachControl([this](engine::Button* button, void (Settings::*press)()) {
        // A button may have been destroyed before this component, in which case its onClick is not
        // touched.
        if (button && !button->IsDestroyed()) button->onClick.Unsubscribe(this, press);
    });
}

// The captions follow the store, which a restart or the window may change too.
void Settings::Update() { Show(); }

// Going up rounds down to the grid before adding, going down rounds up before subtracting, so an
// off-grid volume moves to its nearest neighbour in that direction. With a step of 10, 37 goes up
// to 40 and down to 30, while 40 goes to 50 or 30.
std::int32_t Settings::Stepped(std::int32_t volume, std::int32_t steps) const {
    // A step of zero or less from the scene counts as 1, which keeps the divisions below valid.
    const std::int32_t step = std::max(_volumeStep, 1);
    // On the grid of steps, so that a volume set by a click comes back to it.
    const std::int32_t on = steps > 0 ? (volume / step + steps) * step : ((volume + step - 1) / step + steps) * step;
    return std::clamp(on, 0, SoundSettings::kMaxVolume);
}

void Settings::ToggleSound() { SoundSettings::SetSoundOn(!SoundSettings::Current().soundOn); Show(); }
void Settings::ToggleMusic() { SoundSettings::SetMusicOn(!SoundSettings::Current().musicOn); Show(); }
void Settings::SoundLess() { SoundSettings::SetSoundVolume(Stepped(SoundSettings::Current().soundVolume, -1)); Show(); }
void Settings::SoundMore() { SoundSettings::SetSoundVolume(Stepped(SoundSettings::Current().soundVolume, 1)); Show(); }
void Settings::MusicLess() { SoundSettings::SetMusicVolume(Stepped(SoundSettings::Current().musicVolume, -1)); Show(); }
void Settings::MusicMore() { SoundSettings::SetMusicVolume(Stepped(SoundSettings::Current().musicVolume, 1)); Show(); }

void Settings::SetVolumeAt(bool music, float fraction) {
    const std::int32_t step = std::max(_volumeStep, 1);
    const auto steps = static_cast<std::int32_t>(std::lround(std::clamp(fraction, 0.f, 1.f) * SoundSettings::kMaxVolume / step));
    // Rounding can pass the top when the step does not divide the maximum: a step of 40 at
    // fraction 1 gives 3 steps, 120, cut back to 100.
    const std::int32_t volume = std::clamp(steps * step, 0, SoundSettings::kMaxVolume);
    if (music) SoundSettings::SetMusicVolume(volume);
    else SoundSettings::SetSoundVolume(volume);
    Show();
}

// Lifting the player's pause while the application is still paused only clears the flag; the
// restart is then left to OnApplicationPause.
void Settings::TogglePause() {
    _pausedByPlayer = !_pausedByPlayer;
    if (_pausedByPlayer) SystemPause::Pause(engine());
    else if (!_pausedByApplication) SystemPause::Restart(engine());
    Show();
}

void Settings::OnApplicationPause(bool paused) {
    // A repeated notice of the same state is dropped, so Pause and Restart run only on a change.
    if (paused == _pausedByApplication) return;
    _pausedByApplication = paused;
    if (paused) SystemPause::Pause(engine());
    else if (!_pausedByPlayer) SystemPause::Restart(engine());
}

void Settings::Show() {
    const engine::SoundLevels now = SoundSettings::Current();
    // _shown forces the first call through, since the stored levels could equal the initial
    // _showing and the captions would never be written.
    if (_shown && now == _showing && _pausedByPlayer == _showingPause) return;
    _shown = true;
    _showing = now;
    _showingPause = _pausedByPlayer;
    const auto caption = [](engine::Button* button, const char* text) {
        if (!button) return;
        // The caption is the Text on the button's own object; a button without one is left as it
        // is.
        if (auto* label = button->gameObject().GetComponent<engine::Text>()) label->SetText(text);
    };
    caption(_soundButton, now.soundOn ? "Sound: on" : "Sound: off");
    caption(_musicButton, now.musicOn ? "Music: on" : "Music: off");
    caption(_pauseButton, _pausedByPlayer ? "Go on" : "Pause");
    const float most = static_cast<float>(SoundSettings::kMaxVolume);
    if (_soundSlider) _soundSlider->SetFillAmount(static_cast<float>(now.soundVolume) / most);
    if (_musicSlider) _musicSlider->SetFillAmount(static_cast<float>(now.musicVolume) / most);
}
