/*
 * Reads a JSON table of sounds into recipes and renders them to 16-bit mono samples. Parse checks
 * the table whole, and SoundBank::Render relies on that: it takes a recipe for every cue without
 * looking. Effects and music share one path, in which RenderVoice picks the waveform and
 * RenderWave adds its samples to a float buffer, and ToPeak scales the finished mix to 16 bits at
 * the end. Noise seeds come from the voice's place or the note itself and no state is shared
 * between calls, so the music's halves can render on separate threads.
 */
#include "client/Synth.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <future>
#include <numbers>
#include <set>
#include <sstream>

namespace client {

namespace {

constexpr float kTau = 2.f * std::numbers::pi_v<float>;

// Note 69 is 440 Hz and twelve notes make an octave, so 81 gives 880 and 57 gives 220.
float MidiHz(float note) { return 440.f * std::exp2((note - 69.f) / 12.f); }

// A xorshift step. A state of 0 would stay 0 for good, which is why RenderWave sets the seed's
// lowest bit.
std::uint32_t NextNoise(std::uint32_t& state) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

// Adds `from` into `into` from `start` on, wrapping past the end (a loop's tails sound at its start).
void AddWrapped(std::vector<float>& into, const std::vector<float>& from, std::size_t start) {
    // An empty loop would make the remainder below divide by zero.
    if (into.empty()) return;
    // In a loop of 10 samples, a note of 4 starting at 8 lands on 8, 9, 0 and 1.
    for (std::size_t i = 0; i < from.size(); ++i) into[(start + i) % into.size()] += from[i];
}

// ---- the table file

class Reader {
public:
    // Holds the first failure only. The checks return false through Fail, so callers chain them
    // with && and stop at the first one.
    std::string why;

    // Refuses unknown keys, so a misspelt setting is reported instead of leaving its default
    // quietly in place.
    bool Known(const nlohmann::json& object, const std::set<std::string>& keys, const std::string& where) {
        if (!object.is_object()) return Fail(where + ": must be an object");
        for (const auto& [key, value] : object.items())
            if (!keys.contains(key)) return Fail(where + ": unknown key \"" + key + "\"");
        return true;
    }
    // An absent key succeeds and leaves `into` at its default; a bad value fails and leaves it
    // untouched as well.
    bool Number(const nlohmann::json& object, const char* key, float& into, float low, float high, const std::string& where) {
        if (!object.contains(key)) return true;
        const nlohmann::json& value = object[key];
        if (!value.is_number()) return Fail(where + "." + key + ": must be a number");
        const float v = value.get<float>();
        // Put as a negation so that a NaN, for which both comparisons are false, is refused too.
        if (!(v >= low && v <= high))
            return Fail(where + "." + key + ": " + value.dump() + " is out of " + Range(low, high));
        into = v;
        return true;
    }
    bool Whole(const nlohmann::json& object, const char* key, int& into, int low, int high, const std::string& where) {
        // Starts from the present value, so an absent key passes the range check with the default
        // and writes it back. Going through float accepts 4.0 as 4, and the ranges used here are
        // small enough for a float to hold exactly.
        float v = static_cast<float>(into);
        if (!Number(object, key, v, static_cast<float>(low), static_cast<float>(high), where)) return false;
        if (v != std::floor(v)) return Fail(where + "." + key + ": must be a whole number");
        into = static_cast<int>(v);
        return true;
    }
    bool Voice(const nlohmann::json& j, client::Voice& v, const std::string& where) {
        static const std::set<std::string> keys = {"wave", "freq", "to", "sweep", "delay", "attack", "decay", "sustain",
                                                   "hold", "release", "gain", "duty", "lowpass", "vibrato"};
        if (!Known(j, keys, where)) return false;
        if (j.contains("wave")) {
            static const std::pair<const char*, Wave> waves[] = {{"sine", Wave::Sine}, {"triangle", Wave::Triangle},
                                                                 {"square", Wave::Square}, {"saw", Wave::Saw},
                                                                 {"noise", Wave::Noise}};
            const auto it = std::find_if(std::begin(waves), std::end(waves),
                                         [&](const auto& w) { return j["wave"].is_string() && j["wave"] == w.first; });
            if (it == std::end(waves)) return Fail(where + ".wave: one of sine, triangle, square, saw, noise");
            v.wave = it->second;
        }
        // A freq of at least 1 keeps RenderWave's ratio of `to` to `from` from dividing by zero. A
        // `to` of 0 means no slide.
        return Number(j, "freq", v.freq, 1.f, 20000.f, where) && Number(j, "to", v.to, 0.f, 20000.f, where) &&
               Number(j, "sweep", v.sweep, 0.f, 10.f, where) && Number(j, "delay", v.delay, 0.f, 10.f, where) &&
               Number(j, "attack", v.attack, 0.f, 10.f, where) && Number(j, "decay", v.decay, 0.f, 10.f, where) &&
               Number(j, "sustain", v.sustain, 0.f, 1.f, where) && Number(j, "hold", v.hold, 0.f, 10.f, where) &&
               Number(j, "release", v.release, 0.f, 10.f, where) && Number(j, "gain", v.gain, 0.f, 1.f, where) &&
               Number(j, "duty", v.duty, 0.05f, 0.95f, where) && Number(j, "lowpass", v.lowpass, 0.f, 20000.f, where) &&
               Number(j, "vibrato", v.vibrato, 0.f, 20.f, where);
    }
    bool Fail(const std::string& message) {
        if (why.empty()) why = message;
        return false;
    }

private:
    static std::string Range(float low, float high) {
        std::ostringstream s;
        s << low << " to " << high;
        return s.str();
    }
};

// Fills `recipe` as it reads, so a failure leaves it half filled; Parse then drops the whole
// table.
bool ReadSound(Reader& r, const nlohmann::json& j, SoundRecipe& recipe, const std::string& where) {
    if (!r.Known(j, {"voices", "variants", "step", "pitch_by", "level", "per_frame", "queue"}, where)) return false;
    if (!j.contains("voices") || !j["voices"].is_array() || j["voices"].empty())
        return r.Fail(where + ".voices: a list of one voice or more");
    for (std::size_t i = 0; i < j["voices"].size(); ++i) {
        Voice& v = recipe.voices.emplace_back();
        if (!r.Voice(j["voices"][i], v, where + ".voices[" + std::to_string(i) + "]")) return false;
    }
    if (j.contains("pitch_by")) {
        const nlohmann::json& by = j["pitch_by"];
        if (by == "index") recipe.pitchBy = PitchBy::Index;
        else if (by == "item") recipe.pitchBy = PitchBy::Item;
        else if (by == "none") recipe.pitchBy = PitchBy::None;
        else return r.Fail(where + ".pitch_by: one of none, index, item");
    }
    // At least one variant is required, as VariantOf takes remainders by that count and clamps to
    // it less one.
    return r.Whole(j, "variants", recipe.variants, 1, 24, where) && r.Number(j, "step", recipe.step, -12.f, 12.f, where) &&
           r.Number(j, "level", recipe.level, 0.f, 1.f, where) && r.Whole(j, "per_frame", recipe.perFrame, 1, 8, where) &&
           r.Whole(j, "queue", recipe.queue, 0, 32, where);
}

bool ReadMusic(Reader& r, const nlohmann::json& j, MusicSpec& m) {
    if (!r.Known(j, {"bpm", "beats_per_bar", "chords", "melody", "pad", "bass", "lead", "hat", "pad_gain", "bass_gain",
                     "lead_gain", "hat_gain"},
                 "music"))
        return false;
    // Neither the list nor a bar may be empty: RenderMusic takes each chord's first note and
    // divides the pad's gain by the chord's size.
    if (!j.contains("chords") || !j["chords"].is_array() || j["chords"].empty())
        return r.Fail("music.chords: a list of bars, each a list of MIDI notes");
    for (const nlohmann::json& bar : j["chords"]) {
        if (!bar.is_array() || bar.empty()) return r.Fail("music.chords: each bar a list of MIDI notes");
        auto& chord = m.chords.emplace_back();
        for (const nlohmann::json& note : bar) {
            if (!note.is_number() || note.get<float>() < 12.f || note.get<float>() > 120.f)
                return r.Fail("music.chords: notes are MIDI numbers from 12 to 120");
            chord.push_back(note.get<float>());
        }
    }
    if (j.contains("melody")) {
        for (const nlohmann::json& note : j["melody"]) {
            // The size is tested before the elements are read. Beats must be above 0 so that time
            // moves on with each entry, rests included.
            if (!note.is_array() || note.size() != 2 || !note[0].is_number() || !note[1].is_number() ||
                note[1].get<float>() <= 0.f)
                return r.Fail("music.melody: each note a pair [MIDI note or 0 for a rest, beats above 0]");
            m.melody.emplace_back(note[0].get<float>(), note[1].get<float>());
        }
    }
    // The lower bounds on bpm and beats keep the length of a bar above zero, which RenderMusic
    // divides by. A voice left out keeps the one MusicSpec starts with.
    return r.Number(j, "bpm", m.bpm, 40.f, 240.f, "music") && r.Whole(j, "beats_per_bar", m.beatsPerBar, 1, 12, "music") &&
           (!j.contains("pad") || r.Voice(j["pad"], m.pad, "music.pad")) &&
           (!j.contains("bass") || r.Voice(j["bass"], m.bass, "music.bass")) &&
           (!j.contains("lead") || r.Voice(j["lead"], m.lead, "music.lead")) &&
           (!j.contains("hat") || r.Voice(j["hat"], m.hat, "music.hat")) &&
           r.Number(j, "pad_gain", m.padGain, 0.f, 1.f, "music") && r.Number(j, "bass_gain", m.bassGain, 0.f, 1.f, "music") &&
           r.Number(j, "lead_gain", m.leadGain, 0.f, 1.f, "music") && r.Number(j, "hat_gain", m.hatGain, 0.f, 1.f, "music");
}

}  // namespace

// ---- rendering

namespace {

// One voice's samples, the waveform fixed at compile time: the loop runs for
// every sample of every sound and note, and is most of what start-up costs.
template <Wave W>
void RenderWave(const Voice& v, float from, float to, float rate, float* out, std::size_t length, std::uint32_t seed) {
    // The weight of a one-pole low-pass: 1000 Hz at a rate of 44100 gives about 0.13, so the
    // output moves 13% of the way to the input per sample. A weight of 1 lets the wave through
    // unchanged.
    const float smoothing = v.lowpass > 0.f ? 1.f - std::exp(-kTau * v.lowpass / rate) : 1.f;
    std::uint32_t noise = seed | 1u;
    float phase = 0.f, held = 0.f, filtered = 0.f;
    // The slide is exponential (even steps in pitch): a factor per sample until it ends.
    const std::size_t slideEnd = v.sweep > 0.f && to != from ? static_cast<std::size_t>(v.sweep * rate) : 0;
    // From 440 to 880 Hz in 4410 samples the factor is the 4410th root of 2, passing 622 Hz
    // halfway. It is a double because rounding would build up over thousands of multiplications.
    const double factor = slideEnd > 0 ? std::pow(static_cast<double>(to) / from, 1.0 / static_cast<double>(slideEnd)) : 1.0;
    // With no slide the voice sounds at `to` from its first sample; RenderVoice makes that equal
    // to `from` when the recipe names no target.
    double sliding = slideEnd > 0 ? from : to;
    // The envelope's segments in samples, walked with a level that moves by a step per sample.
    const auto samples = [&](float seconds) { return static_cast<std::size_t>(seconds * rate); };
    // Each end counts from the voice's start: 0.25 s of attack, 0.5 of decay and 0.25 of hold at
    // 8000 Hz end at 2000, 6000 and 8000. What is left up to `length` is the release.
    const std::size_t attackEnd = samples(v.attack), decayEnd = attackEnd + samples(v.decay),
                      holdEnd = decayEnd + samples(v.hold);
    // A segment of no samples gets a step of 0 instead of a division by zero; the loop below never
    // enters it.
    const float attackStep = attackEnd > 0 ? 1.f / static_cast<float>(attackEnd) : 0.f;
    const float decayStep = decayEnd > attackEnd ? 1.f / static_cast<float>(decayEnd - attackEnd) : 0.f;
    // Sized to bring the sustain level down to 0 over the samples left: 0.6 over 3000 samples is
    // 0.0002 each.
    const float releaseStep = length > holdEnd ? v.sustain / static_cast<float>(length - holdEnd) : 0.f;
    const float invRate = 1.f / rate;
    // Without an attack the level starts full, so a struck sound has its edge at once.
    float level = attackEnd > 0 ? 0.f : 1.f, decayed = 0.f;
    for (std::size_t i = 0; i < length; ++i) {
        float hz = static_cast<float>(sliding);
        if (i < slideEnd) sliding *= factor;
        else sliding = to;
        // Swings the pitch 1.5% either way, about a quarter of a semitone: 440 Hz moves between
        // 433.4 and 446.6, v.vibrato times a second.
        if (v.vibrato > 0.f) hz *= 1.f + 0.015f * std::sin(kTau * v.vibrato * static_cast<float>(i) * invRate);
        // Phase counts cycles and is carried from sample to sample, so a changing pitch bends the
        // wave without a jump.
        phase += hz * invRate;
        const bool wrapped = phase >= 1.f;
        // Takes off whole cycles rather than just one, since a step can be longer than a cycle:
        // 20000 Hz at a rate of 8000 moves 2.5 cycles per sample.
        if (wrapped) phase -= std::floor(phase);
        float x = 0.f;
        if constexpr (W == Wave::Sine) x = std::sin(kTau * phase);
        else if constexpr (W == Wave::Triangle) x = 4.f * std::fabs(phase - 0.5f) - 1.f;
        else if constexpr (W == Wave::Square) x = phase < v.duty ? 1.f : -1.f;
        else if constexpr (W == Wave::Saw) x = 2.f * phase - 1.f;
        else {
            // A new random level each cycle: high pitches hiss, low ones rumble.
            if (wrapped || i == 0) held = static_cast<float>(NextNoise(noise) >> 8) / 8388608.f - 1.f;
            // Stays within -1 and 1: the top 24 bits of the noise over 2^23 run from 0 to just
            // under 2, less 1.
            x = held;
        }
        // Filters before the envelope is applied, so the low-pass does not blur the attack.
        filtered += smoothing * (x - filtered);
        if (i < attackEnd) {
            level += attackStep;
        } else if (i < decayEnd) {
            // Falls fast, then settles.
            decayed += decayStep;
            // Squaring what remains gives the fast fall: halfway through a decay to 0.2 the level
            // is 0.2 + 0.8 * 0.25 = 0.4, where a straight line would be at 0.6.
            const float u = 1.f - decayed;
            level = v.sustain + (1.f - v.sustain) * u * u;
        } else if (i < holdEnd) {
            level = v.sustain;
        } else {
            // The floor keeps rounding in the repeated steps from taking the level below 0, which
            // would turn the wave over.
            level = std::max(0.f, level - releaseStep);
        }
        // Adds rather than assigns, so the voices of one sound pile up in the same buffer.
        out[i] += v.gain * level * filtered;
    }
}

}  // namespace

void RenderVoice(const Voice& v, float pitch, int sampleRate, std::vector<float>& into, std::uint32_t seed) {
    const float rate = static_cast<float>(sampleRate);
    const auto start = static_cast<std::size_t>(v.delay * rate);
    // The sum is cut to whole samples once, while RenderWave cuts each segment by itself, so the
    // two can differ slightly; its test of `length` against the hold's end allows for that.
    const auto length = static_cast<std::size_t>((v.attack + v.decay + v.hold + v.release) * rate);
    // Only ever grows the buffer, so a short voice does not cut off a longer one rendered before
    // it.
    if (into.size() < start + length) into.resize(start + length, 0.f);
    // The target is scaled along with the start, so a slide covers the same interval in every
    // variant.
    const float from = v.freq * pitch, to = v.to > 0.f ? v.to * pitch : from;
    // Taken after the resize, which may move the buffer.
    float* out = into.data() + start;
    switch (v.wave) {
        case Wave::Sine: RenderWave<Wave::Sine>(v, from, to, rate, out, length, seed); break;
        case Wave::Triangle: RenderWave<Wave::Triangle>(v, from, to, rate, out, length, seed); break;
        case Wave::Square: RenderWave<Wave::Square>(v, from, to, rate, out, length, seed); break;
        case Wave::Saw: RenderWave<Wave::Saw>(v, from, to, rate, out, length, seed); break;
        case Wave::Noise: RenderWave<Wave::Noise>(v, from, to, rate, out, length, seed); break;
    }
}

std::vector<float> RenderSound(const SoundRecipe& recipe, int variant, int sampleRate) {
    std::vector<float> out;
    // The step is in semitones: variant 3 at a step of 2 is 6 semitones up, a factor of 1.414.
    // Variant 0 is the recipe as written.
    const float pitch = std::exp2(static_cast<float>(variant) * recipe.step / 12.f);
    std::uint32_t seed = 0x9e3779b9u;
    // Each voice gets its own seed, so two noise voices in a sound differ, while a rerun gives the
    // same samples.
    for (const Voice& voice : recipe.voices) RenderVoice(voice, pitch, sampleRate, out, seed += 0x6d2b79f5u);
    return out;
}

// Returns a loop of full length holding only the bars whose index leaves `part` when divided by
// `parts`; adding up the results for every part gives the whole piece.
std::vector<float> RenderMusic(const MusicSpec& m, int sampleRate, int parts, int part) {
    const float rate = static_cast<float>(sampleRate);
    const float beat = 60.f / m.bpm, bar = beat * static_cast<float>(m.beatsPerBar);
    std::vector<float> loop(static_cast<std::size_t>(m.Seconds() * rate), 0.f);
    std::vector<float> note;
    // A note belongs to the bar it starts in, even if it sounds on into the next. The parts work
    // from the same times, so they agree on whose note it is.
    const auto mine = [&](float at) { return static_cast<int>(at / bar) % std::max(parts, 1) == part; };
    // Takes the voice by value, as each note rewrites its pitch, gain and hold.
    const auto play = [&](Voice v, float midi, float at, float seconds, float gain) {
        // A note's noise depends on the note alone, whichever part renders it.
        const std::uint32_t seed = 12345u + 7919u * static_cast<std::uint32_t>(at * 1000.f) + 131u * static_cast<std::uint32_t>(midi);
        // A note of 0 keeps the voice's own frequency, which is how the hat plays.
        v.freq = midi > 0.f ? MidiHz(midi) : v.freq;
        v.to = 0.f;
        v.delay = 0.f;
        v.gain *= gain;
        // Held for the note's length; the release rings on after it.
        v.hold = std::max(0.f, seconds - v.attack - v.decay);
        // RenderVoice adds to what it finds, so the reused buffer has to be emptied; clearing
        // keeps its memory for the next note.
        note.clear();
        RenderVoice(v, 1.f, sampleRate, note, seed);
        AddWrapped(loop, note, static_cast<std::size_t>(at * rate));
    };
    for (std::size_t b = 0; b < m.chords.size(); ++b) {
        const std::vector<float>& chord = m.chords[b];
        const float start = static_cast<float>(b) * bar;
        if (!mine(start)) continue;
        // The gain is shared among the notes, so a chord of four can peak no higher than a single
        // note would.
        for (float n : chord) play(m.pad, n, start, bar, m.padGain / static_cast<float>(chord.size()));
        // The chord's first note (its root) and its fifth, low under the pad, one to a beat.
        float root = chord.front();
        while (root > 47.f) root -= 12.f;
        // Seven semitones up. A chord starting on 60 drops to 48, then 36, as 48 is still above
        // 47; the bass alternates 36 and 43.
        const float fifth = root + 7.f;
        for (int k = 0; k < m.beatsPerBar; ++k)
            play(m.bass, k % 2 == 0 ? root : fifth, start + static_cast<float>(k) * beat, 0.8f * beat, m.bassGain);
        // Counts half beats and plays the odd ones: in a bar of four, at beats 0.5, 1.5, 2.5 and
        // 3.5.
        for (int k = 0; k < 2 * m.beatsPerBar; ++k)
            if (k % 2 == 1) play(m.hat, 0.f, start + static_cast<float>(k) * 0.5f * beat, 0.f, m.hatGain);
    }
    float at = 0.f;
    for (const auto& [midi, beats] : m.melody) {
        if (midi > 0.f && mine(at)) play(m.lead, midi, at, 0.9f * beats * beat, m.leadGain);
        // Time moves on for rests and for the other part's notes too, or everything after them
        // would start early.
        at += beats * beat;
    }
    return loop;
}

Samples ToPeak(const std::vector<float>& samples, float peak) {
    float loudest = 0.f;
    for (float s : samples) loudest = std::max(loudest, std::fabs(s));
    // Silence gets a scale of 0 instead of a division by zero. With a loudest sample of 2.0 and a
    // peak of 0.5 the scale is 8191.75, and that sample becomes 16384.
    const float scale = loudest > 0.f ? peak * 32767.f / loudest : 0.f;
    Samples out(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i)
        out[i] = static_cast<std::int16_t>(std::lround(std::clamp(samples[i] * scale, -32767.f, 32767.f)));
    return out;
}

int VariantOf(const SoundRecipe& recipe, const engine::SoundCue& cue) {
    switch (recipe.pitchBy) {
        // Runs past the last variant stay on it, so a long rise holds its top note.
        case PitchBy::Index: return std::clamp(cue.index, 0, recipe.variants - 1);
        // Items wrap round instead. A remainder in C++ takes the sign of the dividend, so with 4
        // variants item -1 gives -1, and adding 4 before the second remainder makes it 3.
        case PitchBy::Item: return (cue.item % recipe.variants + recipe.variants) % recipe.variants;
        case PitchBy::None: break;
    }
    return 0;
}

SoundBank SoundBank::Render(const SoundTable& table) {
    const auto started = std::chrono::steady_clock::now();
    SoundBank bank;
    bank.sampleRate = table.sampleRate;
    // The loop is most of the work: its bars render in two halves beside the effects.
    const auto half = [&table](int part) { return RenderMusic(table.music, table.sampleRate, 2, part); };
    // Both threads read `table` by reference; the get() calls below wait for them before this
    // function returns.
    std::future<std::vector<float>> evenBars = std::async(std::launch::async, half, 0);
    std::future<std::vector<float>> oddBars = std::async(std::launch::async, half, 1);
    for (std::size_t c = 0; c < engine::kCueCount; ++c) {
        const SoundRecipe& recipe = *table.sounds[c];
        // Each variant is scaled by its own loudest sample, so the high and low ones peak at the
        // same level.
        for (int v = 0; v < recipe.variants; ++v)
            bank.variants[c].push_back(ToPeak(RenderSound(recipe, v, table.sampleRate), recipe.level * table.effectPeak));
    }
    std::vector<float> loop = evenBars.get();
    const std::vector<float> odd = oddBars.get();
    for (std::size_t i = 0; i < loop.size() && i < odd.size(); ++i) loop[i] += odd[i];
    // Scaled only after the halves are joined; scaling each alone would shift the balance between
    // odd and even bars.
    bank.music = ToPeak(loop, table.musicPeak);
    bank.renderMilliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    return bank;
}

// ---- the table

std::optional<SoundTable> SoundTable::Parse(const std::string& text, std::string& why) {
    // The last two arguments turn exceptions off and allow comments in the file, so bad text comes
    // back as a discarded value.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false, true);
    Reader r;
    SoundTable table;
    if (j.is_discarded()) {
        why = "not JSON";
        return std::nullopt;
    }
    bool ok = r.Known(j, {"sample_rate", "channels", "effect_peak", "music_peak", "sounds", "music"}, "the table") &&
              r.Whole(j, "sample_rate", table.sampleRate, 8000, 96000, "the table") &&
              r.Whole(j, "channels", table.channels, 1, 32, "the table") &&
              r.Number(j, "effect_peak", table.effectPeak, 0.f, 1.f, "the table") &&
              r.Number(j, "music_peak", table.musicPeak, 0.f, 1.f, "the table");
    // Bounds the worst case, every channel and the music at their peaks together: 8 channels at
    // 0.1 with music at 0.15 make 0.95 and pass, while 0.11 makes 1.03 and fails.
    if (ok && static_cast<float>(table.channels) * table.effectPeak + table.musicPeak >= 1.f)
        ok = r.Fail("channels x effect_peak + music_peak must stay below 1, or a full mix clips");
    if (ok && (!j.contains("sounds") || !j["sounds"].is_object())) ok = r.Fail("sounds: an object of the cues' sounds");
    if (ok) {
        for (const auto& [name, row] : j["sounds"].items()) {
            engine::Cue cue;
            if (!engine::CueNamed(name, cue)) {
                ok = r.Fail("sounds." + name + ": no cue has that name");
                break;
            }
            SoundRecipe& recipe = table.sounds[static_cast<std::size_t>(cue)].emplace();
            // The assignment is meant: it keeps the result for the steps below and leaves the loop
            // on a failure.
            if (!(ok = ReadSound(r, row, recipe, "sounds." + name))) break;
        }
    }
    // A cue without a sound is refused here because SoundBank::Render and SoundPlayer::Open use
    // each recipe unchecked.
    for (std::size_t c = 0; ok && c < engine::kCueCount; ++c)
        if (!table.sounds[c]) ok = r.Fail("sounds: no sound for " + std::string(engine::CueName(static_cast<engine::Cue>(c))));
    if (ok && !j.contains("music")) ok = r.Fail("music: the loop's bars");
    // Reached only when the key exists, since reading a missing key of a const object is not
    // allowed.
    if (ok) ok = ReadMusic(r, j["music"], table.music);
    if (!ok) {
        why = r.why;
        return std::nullopt;
    }
    return table;
}

std::optional<SoundTable> SoundTable::Load(const std::string& path, std::string& why) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = path + ": cannot be read";
        return std::nullopt;
    }
    std::ostringstream text;
    // An empty file yields empty text, which Parse reports as not JSON.
    text << in.rdbuf();
    std::optional<SoundTable> table = Parse(text.str(), why);
    if (!table) why = path + ": " + why;
    return table;
}

}  // namespace client
