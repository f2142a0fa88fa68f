// The game's sounds, made by the game: a small synthesiser (oscillators,
// noise, envelopes, pitch sweeps) that renders every cue's sound and the music
// loop once at start, from one table a designer tunes (levels/sounds.json).
//
//   std::string why;
//   auto table = client::SoundTable::Load("levels/sounds.json", why);   // nullopt, and why
//   client::SoundBank bank = client::SoundBank::Render(*table);         // bank.renderMilliseconds
//
// A sound is a few voices mixed: each voice a waveform (sine, triangle,
// square, saw, noise) starting `delay` seconds in, its pitch sliding from
// `freq` to `to` over `sweep` seconds, under an envelope (attack, decay to
// `sustain`, held for `hold`, release). A sound may come in `variants`, each
// `step` semitones above the last, chosen by the cue's place in its run (the
// coins of a burst rise) or by its item kind. Every sound is scaled so its
// loudest sample is `level` x the table's `effect_peak`, and the music to
// `music_peak`: with `channels` effects and the music together the mix stays
// below full scale, whatever plays at once.
//
// The music is a loop of bars: a chord per bar (held as a soft pad and
// broken into a bass line on the beats) and a melody of notes over it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/SoundCues.h"

namespace client {

enum class Wave { Sine, Triangle, Square, Saw, Noise };

struct Voice {
    Wave wave = Wave::Sine;
    float freq = 440.f, to = 0.f;  // Hz; `to` 0 holds `freq`
    float sweep = 0.f;             // seconds of the slide
    float delay = 0.f;
    float attack = 0.005f, decay = 0.1f, sustain = 0.f, hold = 0.f, release = 0.05f;
    float gain = 1.f;
    float duty = 0.5f;     // of a square
    float lowpass = 0.f;   // Hz, 0: none (softens noise and squares)
    float vibrato = 0.f;   // Hz of a gentle wobble of 1.5% in pitch, 0: none

    float Length() const { return delay + attack + decay + hold + release; }
};

enum class PitchBy { None, Index, Item };

struct SoundRecipe {
    std::vector<Voice> voices;
    int variants = 1;
    float step = 0.f;  // semitones between variants
    PitchBy pitchBy = PitchBy::None;
    float level = 1.f;  // of the table's effect peak
    int perFrame = 1;   // sounds of this cue started in one frame
    int queue = 0;      // more held back for the next frames, the rest dropped
};

struct MusicSpec {
    float bpm = 112.f;
    int beatsPerBar = 4;
    std::vector<std::vector<float>> chords;  // per bar, MIDI note numbers
    // Melody: MIDI note (0 a rest) and length in beats, bar after bar.
    std::vector<std::pair<float, float>> melody;
    Voice pad, bass, lead, hat;  // their `freq` is unused: the notes give the pitch
    float padGain = 0.3f, bassGain = 0.5f, leadGain = 0.45f, hatGain = 0.1f;

    float Seconds() const { return static_cast<float>(chords.size() * beatsPerBar) * 60.f / bpm; }
};

struct SoundTable {
    int sampleRate = 44100;
    int channels = 6;
    float effectPeak = 0.13f, musicPeak = 0.15f;
    std::array<std::optional<SoundRecipe>, engine::kCueCount> sounds;
    MusicSpec music;

    // Every cue without a row is an error, as is any value out of its range.
    static std::optional<SoundTable> Parse(const std::string& text, std::string& why);
    static std::optional<SoundTable> Load(const std::string& path, std::string& why);
};

// One rendered sound: 16-bit mono samples.
using Samples = std::vector<std::int16_t>;

struct SoundBank {
    int sampleRate = 44100;
    std::array<std::vector<Samples>, engine::kCueCount> variants;  // per cue, per variant
    Samples music;
    double renderMilliseconds = 0.0;

    static SoundBank Render(const SoundTable& table);
};

// A voice or a sound alone, into floats (for the bank and the tests).
void RenderVoice(const Voice& voice, float pitch, int sampleRate, std::vector<float>& into, std::uint32_t seed);
std::vector<float> RenderSound(const SoundRecipe& recipe, int variant, int sampleRate);
// The loop, or the bars b of it with b % parts == part (and the notes that start in them).
std::vector<float> RenderMusic(const MusicSpec& music, int sampleRate, int parts = 1, int part = 0);
// Scaled so its loudest sample is `peak`, as 16-bit samples.
Samples ToPeak(const std::vector<float>& samples, float peak);
// Which variant a cue plays.
int VariantOf(const SoundRecipe& recipe, const engine::SoundCue& cue);

}  // namespace client
