// The synthesiser and its table: the shipped table makes every cue's sound
// and the music, at the peaks that keep the mix below full scale; voices
// sound at their pitch and slide where they are told; a table with a fault
// is refused with the place of the fault.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "client/Synth.h"

using namespace client;

namespace {

// BARNLOOP_SOURCE_DIR has to be a string literal defined by the build, so the table is found
// whatever directory the tests run from.
const std::string kTablePath = std::string(BARNLOOP_SOURCE_DIR) + "/levels/sounds.json";

// Upward zero crossings per second of the samples in [from, to).
float Pitch(const std::vector<float>& s, std::size_t from, std::size_t to, int rate) {
    int crossings = 0;
    // Each cycle crosses upward once, and starting at from + 1 keeps s[i - 1] inside the range.
    // The divisor is the full range even when the samples end sooner, so a range past the end
    // reads too low.
    for (std::size_t i = from + 1; i < to && i < s.size(); ++i) crossings += s[i - 1] < 0.f && s[i] >= 0.f;
    return static_cast<float>(crossings) * static_cast<float>(rate) / static_cast<float>(to - from);
}

int Peak(const Samples& s) {
    int peak = 0;
    // Widening to int lets -32768 give 32768, which 16 bits cannot hold. No samples give 0.
    for (std::int16_t x : s) peak = std::max(peak, std::abs(static_cast<int>(x)));
    return peak;
}

}  // namespace

TEST(Synth, TheShippedTableRendersEveryCueAndTheMusicAtTheirPeaks) {
    std::string why;
    const std::optional<SoundTable> table = SoundTable::Load(kTablePath, why);
    ASSERT_TRUE(table) << why;
    const SoundBank bank = SoundBank::Render(*table);
    std::printf("the sounds and the music rendered in %.1f ms\n", bank.renderMilliseconds);
    // The worst case is every channel at the effect peak at the same instant as the music's peak.
    EXPECT_LT(static_cast<float>(table->channels) * table->effectPeak + table->musicPeak, 1.f);
    for (std::size_t c = 0; c < engine::kCueCount; ++c) {
        // Sounds are indexed by the cue's number. The dereference relies on loading having refused
        // a table that lacks a cue's sound.
        const SoundRecipe& recipe = *table->sounds[c];
        const std::string name(engine::CueName(static_cast<engine::Cue>(c)));
        ASSERT_EQ(bank.variants[c].size(), static_cast<std::size_t>(recipe.variants)) << name;
        for (const Samples& variant : bank.variants[c]) {
            EXPECT_GT(variant.size(), static_cast<std::size_t>(table->sampleRate / 100)) << name << " lasts 10 ms or more";
            // 32767 is 16-bit full scale. A level of 1 at an effect peak of 0.13 gives 4259.7, so
            // the margin accepts rounding either way.
            EXPECT_NEAR(Peak(variant), recipe.level * table->effectPeak * 32767.f, 1.5f) << name;
        }
    }
    const float seconds = table->music.Seconds();
    EXPECT_EQ(bank.music.size(), static_cast<std::size_t>(seconds * static_cast<float>(table->sampleRate)));
    EXPECT_NEAR(Peak(bank.music), table->musicPeak * 32767.f, 1.5f);
    // Rendered in parts (as at start, beside the effects), the loop is the loop whole: each note once.
    const std::vector<float> whole = RenderMusic(table->music, table->sampleRate);
    // Each part comes back at the full loop's length, so parts add up sample by sample with no
    // offsets.
    std::vector<float> parts = RenderMusic(table->music, table->sampleRate, 3, 0);
    for (int part = 1; part < 3; ++part) {
        const std::vector<float> more = RenderMusic(table->music, table->sampleRate, 3, part);
        ASSERT_EQ(more.size(), parts.size());
        for (std::size_t i = 0; i < parts.size(); ++i) parts[i] += more[i];
    }
    ASSERT_EQ(parts.size(), whole.size());
    float worst = 0.f;
    for (std::size_t i = 0; i < whole.size(); ++i) worst = std::max(worst, std::fabs(parts[i] - whole[i]));
    // Adding the notes in another order rounds floats differently, so the match is close rather
    // than exact.
    EXPECT_LT(worst, 1e-4f);
    // Every bar of the loop sounds: no bar of silence where a note was meant.
    const std::size_t bar = bank.music.size() / table->music.chords.size();
    for (std::size_t b = 0; b < table->music.chords.size(); ++b) {
        double energy = 0.0;
        // The cast makes the sum a double; in int, three full-scale squares would already
        // overflow.
        for (std::size_t i = b * bar; i < (b + 1) * bar; ++i) energy += static_cast<double>(bank.music[i]) * bank.music[i];
        EXPECT_GT(std::sqrt(energy / static_cast<double>(bar)), 0.05 * Peak(bank.music)) << "bar " << b;
    }
}

TEST(Synth, VoicesSoundAtTheirPitchSlideAndRiseByVariant) {
    constexpr int kRate = 44100;
    Voice a;
    a.wave = Wave::Sine;
    a.freq = 440.f;
    // No attack, decay or release and full sustain leave a flat tone exactly as long as its hold,
    // 22050 samples.
    a.attack = 0.f;
    a.decay = 0.f;
    a.sustain = 1.f;
    a.hold = 0.5f;
    a.release = 0.f;
    std::vector<float> held;
    RenderVoice(a, 1.f, kRate, held, 1);
    EXPECT_EQ(held.size(), static_cast<std::size_t>(kRate / 2));
    // Over half a second one crossing counts for 2 Hz, so the margin forgives a cycle cut at
    // either end.
    EXPECT_NEAR(Pitch(held, 0, held.size(), kRate), 440.f, 4.f);

    Voice slide = a;
    slide.wave = Wave::Triangle;
    slide.freq = 200.f;
    slide.to = 800.f;
    slide.sweep = 0.25f;
    slide.delay = 0.1f;
    std::vector<float> s;
    RenderVoice(slide, 1.f, kRate, s, 1);
    // The delay is 4410 samples and the slide 11025. The first check hears only the slide's first
    // fifth, the second starts 100 samples after its end.
    const std::size_t start = kRate / 10, quarter = kRate / 4;
    for (std::size_t i = 0; i < start; ++i) ASSERT_EQ(s[i], 0.f) << "silent until its delay";
    EXPECT_LT(Pitch(s, start, start + quarter / 5, kRate), 300.f) << "starts low";
    EXPECT_NEAR(Pitch(s, start + quarter + 100, s.size(), kRate), 800.f, 10.f) << "ends where the slide ends";

    SoundRecipe recipe;
    recipe.voices = {a};
    recipe.variants = 3;
    recipe.step = 12.f;
    recipe.pitchBy = PitchBy::Index;
    // Steps are semitones: variant 2 is 2 x 12 = 24 above variant 0, a ratio of 4.
    const float low = Pitch(RenderSound(recipe, 0, kRate), 0, kRate / 2, kRate);
    const float high = Pitch(RenderSound(recipe, 2, kRate), 0, kRate / 2, kRate);
    EXPECT_NEAR(high / low, 4.f, 0.05f) << "two octaves up";
    // The n-th bill of a burst plays the n-th variant, and the last for any beyond.
    engine::SoundCue cue;
    for (const auto& [index, variant] : {std::pair{0, 0}, {1, 1}, {7, 2}, {-1, 0}}) {
        cue.index = index;
        EXPECT_EQ(VariantOf(recipe, cue), variant) << index;
    }
    recipe.pitchBy = PitchBy::Item;
    cue.item = 7;
    // Items wrap round the variants, 7 % 3 = 1, where an index of 7 stops at 2. The index left at
    // -1 by the loop would give 0.
    EXPECT_EQ(VariantOf(recipe, cue), 1);
}

TEST(Synth, ATableWithAFaultIsRefusedWithItsPlace) {
    std::string why;
    // The unedited table must load first, so that each refusal below comes from its one edit.
    const std::optional<SoundTable> shipped = SoundTable::Load(kTablePath, why);
    ASSERT_TRUE(shipped) << why;
    std::FILE* file = std::fopen(kTablePath.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    std::string text;
    // An int holds EOF apart from a byte of 0xFF.
    for (int ch; (ch = std::fgetc(file)) != EOF;) text += static_cast<char>(ch);
    std::fclose(file);
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string t = text;
        // Only the first match is edited, so the places expected below depend on the order of
        // entries in the shipped table.
        const std::size_t at = t.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) t.replace(at, from.size(), to);
        return t;
    };
    struct Case {
        std::string table;
        const char* names;
    };
    const Case cases[] = {
        {replaced("\"harvest\": {", "\"harvset\": {"), "sounds.harvset: no cue has that name"},
        {replaced("\"wave\": \"triangle\"", "\"wave\": \"organ\""), "sounds.harvest.voices[0].wave"},
        {replaced("\"freq\": 520,", "\"freqency\": 520,"), "sounds.harvest.voices[0]: unknown key \"freqency\""},
        {replaced("\"effect_peak\": 0.13", "\"effect_peak\": 0.2"), "a full mix clips"},
        {replaced("\"attack\": 0.002, \"decay\": 0.09", "\"attack\": -1, \"decay\": 0.09"), "sounds.harvest.voices[0].attack: -1 is out of"},
        {replaced("\"thief_caught\"", "\"thief_alarm\""), "no sound for thief_caught"},
        {"{\"sounds\": ", "not JSON"},
    };
    for (const Case& c : cases) {
        // Cleared so that an earlier case's message cannot satisfy this one.
        why.clear();
        EXPECT_FALSE(SoundTable::Parse(c.table, why)) << c.names;
        EXPECT_NE(why.find(c.names), std::string::npos) << why;
    }
}
