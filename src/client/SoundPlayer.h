// The game's sound in the window: the cues of each frame played through
// SDL_mixer from the rendered bank (Synth.h), over the music loop.
//
//   std::string why;
//   auto sound = client::SoundPlayer::Open(client::SoundBank::Render(table), why);   // nullptr: no audio device
//   engine.Step(delta);
//   sound->Frame(engine, renderer.ViewProjection(), width, height);                 // plays and clears the cues
//
// Effects play on `channels` channels of their own beside one for the music;
// a new sound finding them all busy takes the oldest one's. Each cue starts
// at most `per_frame` sounds in a frame and holds `queue` more back for the
// frames after (a pile of bills rings as a quick run of rising coins), the
// rest unheard. A cue placed in the world sounds from where it is on the
// screen, left to right. Volumes follow the sound settings
// (platform/audio/SoundSettings.h) every frame, and everything pauses while
// the game is paused (its time scale 0, or the application in the background).
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "client/Synth.h"
#include "client/ViewMath.h"
#include "platform/audio/SoundSettings.h"

struct Mix_Chunk;

namespace engine {
class Engine;
}

namespace client {

class SoundPlayer {
public:
    static std::unique_ptr<SoundPlayer> Open(const SoundTable& table, SoundBank bank, std::string& whyNot);
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    // After each step: the frame's cues, then the engine's stream cleared.
    void Frame(engine::Engine& engine, const Mat4& viewProjection, float width, float height);

    // Sounds started and cues left unheard (over their cap, or while silent), since opening.
    std::uint64_t Started() const { return started_; }
    std::uint64_t Unheard() const { return unheard_; }
    bool MusicPlaying() const;
    bool Paused() const { return paused_; }

private:
    SoundPlayer() = default;
    void Apply(const engine::SoundLevels& levels);
    void Start(const engine::SoundCue& cue, const Mat4& viewProjection, float width, float height);

    struct Sound {
        std::vector<std::vector<std::int16_t>> frames;  // per variant, stereo
        std::vector<Mix_Chunk*> chunks;
        int perFrame = 1, queue = 0;
        const SoundRecipe* recipe = nullptr;
    };
    SoundTable table_;
    std::array<Sound, engine::kCueCount> sounds_;
    std::array<std::deque<engine::SoundCue>, engine::kCueCount> waiting_;
    std::vector<std::int16_t> musicFrames_;
    Mix_Chunk* music_ = nullptr;
    int effects_ = 0;
    bool open_ = false;
    bool paused_ = false;
    bool applied_ = false;
    engine::SoundLevels levels_;
    std::uint64_t started_ = 0, unheard_ = 0;
};

}  // namespace client
