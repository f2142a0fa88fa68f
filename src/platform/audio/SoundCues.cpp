/*
 * Stamps raised cues with the current frame and appends them to a fixed buffer, and turns cues
 * into names and back through one table. Table and enum expand from the same macro list, so a
 * cue's number is its index there.
 */
#include "platform/audio/SoundCues.h"

namespace engine {

namespace {

constexpr std::string_view kNames[] = {
#define BARNLOOP_CUE_NAME(name, text) text,
    BARNLOOP_SOUND_CUES(BARNLOOP_CUE_NAME)
#undef BARNLOOP_CUE_NAME
};
static_assert(std::size(kNames) == kCueCount);

}  // namespace

std::string_view CueName(Cue cue) {
    const auto i = static_cast<std::size_t>(cue);
    return i < kCueCount ? kNames[i] : std::string_view("?");
}

bool CueNamed(std::string_view name, Cue& cue) {
    for (std::size_t i = 0; i < kCueCount; ++i) {
        if (kNames[i] != name) continue;
        cue = static_cast<Cue>(i);
        return true;
    }
    return false;
}

void SoundCues::Raise(Cue cue, Vector3 position, std::int32_t index, std::int32_t item) {
    Add({cue, *frame_, position, true, index, item});
}

void SoundCues::RaiseOnScreen(Cue cue, std::int32_t index) { Add({cue, *frame_, {}, false, index, 0}); }

void SoundCues::Add(const SoundCue& cue) {
    // With 512 cues waiting, the 513th is only counted; those already stored stay untouched.
    if (count_ == kCapacity) {
        ++dropped_;
        return;
    }
    cues_[count_++] = cue;
}

}  // namespace engine
