// The player's sound settings, kept in the preference store so that they hold
// across restarts: sound effects on or off and their volume, the music on or
// off and its volume (0 to 100).
//
//   engine::SoundLevels now = engine::SoundSettings::Current();
//   engine::SoundSettings::SetSoundVolume(40);     // written to the store
//
// A run started silent (`barnloop --mute`) has both off until the player turns
// one on, without the stored choices changing. Main thread only.
#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

struct SoundLevels {
    bool soundOn = true;
    std::int32_t soundVolume = 80;
    bool musicOn = true;
    std::int32_t musicVolume = 60;

    bool operator==(const SoundLevels&) const = default;
};

class SoundSettings {
public:
    static constexpr std::string_view kSoundOn = "SoundOn";
    static constexpr std::string_view kSoundVolume = "SoundVolume";
    static constexpr std::string_view kMusicOn = "MusicOn";
    static constexpr std::string_view kMusicVolume = "MusicVolume";
    static constexpr std::int32_t kMaxVolume = 100;

    // The stored settings (their defaults where none is stored, a stored value
    // out of range brought back in), this run's silence applied.
    static SoundLevels Current();

    static void SetSoundOn(bool on);
    static void SetMusicOn(bool on);
    // Clamped to 0 ... kMaxVolume.
    static void SetSoundVolume(std::int32_t volume);
    static void SetMusicVolume(std::int32_t volume);

    // Both off for this run (true), or as stored (false).
    static void SetSilentRun(bool silent);

private:
    static inline bool soundSilenced_ = false;
    static inline bool musicSilenced_ = false;
};

}  // namespace engine
