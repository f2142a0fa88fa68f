/*
 * Merges the stored preferences with two per-run silence flags. A channel reads as on only if the
 * store says so and its flag is clear, so a silent run leaves the store alone.
 */
#include "platform/audio/SoundSettings.h"

#include <algorithm>

#include "platform/persistence/PreferenceStore.h"

namespace engine {

SoundLevels SoundSettings::Current() {
    const PreferenceStore& store = Preferences();
    const SoundLevels defaults;
    SoundLevels now;
    now.soundOn = store.GetInt(kSoundOn, defaults.soundOn ? 1 : 0) != 0 && !soundSilenced_;
    now.musicOn = store.GetInt(kMusicOn, defaults.musicOn ? 1 : 0) != 0 && !musicSilenced_;
    now.soundVolume = std::clamp(store.GetInt(kSoundVolume, defaults.soundVolume), 0, kMaxVolume);
    now.musicVolume = std::clamp(store.GetInt(kMusicVolume, defaults.musicVolume), 0, kMaxVolume);
    return now;
}

void SoundSettings::SetSoundOn(bool on) {
    // Either choice, on or off, ends the silence for this channel only. Were the flag kept,
    // turning sound on would be stored but Current() would still report it off.
    soundSilenced_ = false;
    Preferences().SetInt(kSoundOn, on ? 1 : 0);
}

void SoundSettings::SetMusicOn(bool on) {
    musicSilenced_ = false;
    Preferences().SetInt(kMusicOn, on ? 1 : 0);
}

void SoundSettings::SetSoundVolume(std::int32_t volume) { Preferences().SetInt(kSoundVolume, std::clamp(volume, 0, kMaxVolume)); }

void SoundSettings::SetMusicVolume(std::int32_t volume) { Preferences().SetInt(kMusicVolume, std::clamp(volume, 0, kMaxVolume)); }

void SoundSettings::SetSilentRun(bool silent) {
    soundSilenced_ = silent;
    musicSilenced_ = silent;
}

}  // namespace engine
