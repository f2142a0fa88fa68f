/*
 * Opens the mixer, widens the rendered bank to stereo, and each frame moves cues from the engine's
 * stream through one waiting line per kind of cue onto mixer channels. The mixer chunks point into
 * sample vectors the player owns, so those vectors must stay unchanged for as long as the chunks
 * exist. Frame settles the pause first, then the volumes, then the cues, because whether a cue is
 * dropped as silent depends on the first two.
 */
#include "client/SoundPlayer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"

namespace client {

namespace {

// Channel 0 is the one Mix_ReserveChannels(1) sets aside, so an effect asking for any free channel
// is never given the music's.
constexpr int kMusicChannel = 0;
constexpr int kEffectsGroup = 1;
// The device's own buffer: about 23 ms at 44.1 kHz, so a cue is heard at once.
constexpr int kBufferFrames = 1024;

// Doubles each sample for the two-channel device: 3, 5 becomes 3, 3, 5, 5.
std::vector<std::int16_t> Stereo(const Samples& mono) {
    std::vector<std::int16_t> out(2 * mono.size());
    for (std::size_t i = 0; i < mono.size(); ++i) out[2 * i] = out[2 * i + 1] = mono[i];
    return out;
}

// Mix_QuickLoad_RAW copies nothing: the chunk plays straight from `frames`, and freeing it leaves
// that memory to the vector. The length is in bytes, not samples.
Mix_Chunk* Chunk(std::vector<std::int16_t>& frames) {
    return Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(frames.data()),
                             static_cast<Uint32>(frames.size() * sizeof(std::int16_t)));
}

// Multiplies before dividing, since in whole numbers the quotient alone would be 0 for anything
// below the maximum. Half of kMaxVolume gives 64 of SDL_mixer's 128.
int MixVolume(bool on, std::int32_t volume) {
    return on ? MIX_MAX_VOLUME * std::clamp(volume, 0, engine::SoundSettings::kMaxVolume) / engine::SoundSettings::kMaxVolume
              : 0;
}

}  // namespace

std::unique_ptr<SoundPlayer> SoundPlayer::Open(const SoundTable& table, SoundBank bank, std::string& whyNot) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        whyNot = std::string("no audio (") + SDL_GetError() + ")";
        return nullptr;
    }
    // No changes allowed: the rendered samples are in exactly this format, and SDL converts for the device.
    if (Mix_OpenAudioDevice(bank.sampleRate, AUDIO_S16SYS, 2, kBufferFrames, nullptr, 0) != 0) {
        whyNot = std::string("no audio device (") + Mix_GetError() + ")";
        // Undoes the SDL_InitSubSystem above, as no player exists yet whose destructor would.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SoundPlayer> player(new SoundPlayer());
    player->open_ = true;
    player->table_ = table;
    player->effects_ = table.channels;
    Mix_AllocateChannels(1 + table.channels);
    Mix_ReserveChannels(1);  // the music's
    Mix_GroupChannels(1, table.channels, kEffectsGroup);
    for (std::size_t c = 0; c < engine::kCueCount; ++c) {
        Sound& sound = player->sounds_[c];
        // Points into the player's own copy of the table, not the caller's, so it holds for the
        // player's whole life; table_ must be set before this loop.
        sound.recipe = &*player->table_.sounds[c];
        sound.perFrame = sound.recipe->perFrame;
        sound.queue = sound.recipe->queue;
        for (const Samples& variant : bank.variants[c]) sound.frames.push_back(Stereo(variant));
        // Runs after the frames are filled, because each chunk keeps the address of its variant's
        // samples.
        for (auto& frames : sound.frames) sound.chunks.push_back(Chunk(frames));
    }
    player->musicFrames_ = Stereo(bank.music);
    player->music_ = Chunk(player->musicFrames_);
    return player;
}

SoundPlayer::~SoundPlayer() {
    if (!open_) return;
    // Playback stops before the chunks are freed and before the sample vectors go, since the mixer
    // reads them from its own thread.
    Mix_HaltChannel(-1);
    for (Sound& sound : sounds_)
        for (Mix_Chunk* chunk : sound.chunks) Mix_FreeChunk(chunk);
    if (music_) Mix_FreeChunk(music_);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SoundPlayer::MusicPlaying() const { return Mix_Playing(kMusicChannel) != 0 && !paused_; }

void SoundPlayer::Apply(const engine::SoundLevels& levels) {
    // applied_ lets the first call through even when the settings equal the default levels_, so
    // the mixer's own volumes never stay in force.
    if (applied_ && levels == levels_) return;
    applied_ = true;
    levels_ = levels;
    for (int ch = 1; ch <= effects_; ++ch) Mix_Volume(ch, MixVolume(levels.soundOn, levels.soundVolume));
    Mix_Volume(kMusicChannel, MixVolume(levels.musicOn, levels.musicVolume));
    // Halting, rather than muting, makes Frame start the loop from its beginning when the music is
    // turned on again.
    if (!levels.musicOn) Mix_HaltChannel(kMusicChannel);
}

void SoundPlayer::Frame(engine::Engine& engine, const Mat4& viewProjection, float width, float height) {
    const auto cues = engine.Cues().Pending();
    const bool paused = engine::Application::IsPaused() || engine.TimeScale() <= 0.f;
    // Acts on a change only; channels started later in a pause are not covered by this call.
    if (paused != paused_) {
        paused_ = paused;
        if (paused) Mix_Pause(-1);
        else Mix_Resume(-1);
    }
    Apply(engine::SoundSettings::Current());
    // Mix_Playing also counts a paused channel as playing, so a pause does not restart the loop
    // here.
    if (levels_.musicOn && !Mix_Playing(kMusicChannel)) {
        Mix_PlayChannel(kMusicChannel, music_, -1);
        // Music turned on during a pause missed the Mix_Pause above and is held by itself.
        if (paused_) Mix_Pause(kMusicChannel);
    }
    const bool silent = paused_ || !levels_.soundOn || levels_.soundVolume <= 0;
    for (const engine::SoundCue& cue : cues) {
        const auto c = static_cast<std::size_t>(cue.cue);
        std::deque<engine::SoundCue>& waiting = waiting_[c];
        // With perFrame 2 and queue 6, eight cues may wait: two start this frame, six stay, and a
        // ninth is unheard.
        if (silent || waiting.size() >= static_cast<std::size_t>(sounds_[c].perFrame + sounds_[c].queue)) {
            ++unheard_;
            continue;
        }
        waiting.push_back(cue);
    }
    unheard_ += engine.Cues().Dropped();
    engine.Cues().Clear();
    // Cues held back from earlier frames are dropped too, or they would ring out late once sound
    // returns.
    if (silent) {
        for (auto& waiting : waiting_) {
            unheard_ += waiting.size();
            waiting.clear();
        }
        return;
    }
    for (std::size_t c = 0; c < engine::kCueCount; ++c) {
        std::deque<engine::SoundCue>& waiting = waiting_[c];
        for (int n = 0; n < sounds_[c].perFrame && !waiting.empty(); ++n) {
            Start(waiting.front(), viewProjection, width, height);
            waiting.pop_front();
        }
    }
}

void SoundPlayer::Start(const engine::SoundCue& cue, const Mat4& viewProjection, float width, float height) {
    Sound& sound = sounds_[static_cast<std::size_t>(cue.cue)];
    if (sound.chunks.empty()) return;
    Mix_Chunk* chunk = sound.chunks[static_cast<std::size_t>(std::clamp<int>(VariantOf(*sound.recipe, cue), 0,
                                                                           static_cast<int>(sound.chunks.size()) - 1))];
    // -1 takes a free channel outside the reserved one.
    int channel = Mix_PlayChannel(-1, chunk, 0);
    if (channel < 0) {
        // Every effect channel busy: the oldest sound gives way.
        channel = Mix_GroupOldest(kEffectsGroup);
        if (channel < 0) return;
        Mix_HaltChannel(channel);
        channel = Mix_PlayChannel(channel, chunk, 0);
        if (channel < 0) return;
    }
    ++started_;
    // Left to right as on the screen, never quite to one side alone.
    float across = 0.5f;
    engine::Vector2 pixel;
    if (cue.placed && width > 0.f && Project(viewProjection, cue.position, width, height, pixel))
        across = std::clamp(pixel.x / width, 0.f, 1.f);
    // Narrows the range to 0.15 to 0.85. At the left edge the pan is 0.15, giving left 255 and
    // right 76; in the middle both are 255.
    const float pan = 0.5f + 0.7f * (across - 0.5f);
    const auto left = static_cast<Uint8>(255.f * std::min(1.f, 2.f * (1.f - pan)));
    const auto right = static_cast<Uint8>(255.f * std::min(1.f, 2.f * pan));
    Mix_SetPanning(channel, left, right);
}

}  // namespace client
