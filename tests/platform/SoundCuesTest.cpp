#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/audio/SoundCues.h"
#include "platform/core/Engine.h"

using namespace engine;

// Each cue has a name of its own, and the name leads back to it: the sound
// table names its rows so.
TEST(SoundCues, EveryCueHasANameOfItsOwnThatLeadsBackToIt) {
    std::set<std::string> names;
    for (std::size_t i = 0; i < kCueCount; ++i) {
        const Cue cue = static_cast<Cue>(i);
        const std::string name(CueName(cue));
        EXPECT_TRUE(names.insert(name).second) << name;
        Cue back = Cue::Refused;
        ASSERT_TRUE(CueNamed(name, back)) << name;
        EXPECT_EQ(back, cue) << name;
    }
    Cue none = Cue::Harvest;
    EXPECT_FALSE(CueNamed("thunder", none));
}

// Cues carry the frame they were raised in, in the order raised, until the
// host clears them; a stream that is full drops and counts what comes after.
TEST(SoundCues, CuesKeepTheirFrameAndOrderAndAFullStreamDropsTheRest) {
    Engine engine;
    engine.Step(1.f / 60.f);
    engine.Cues().Raise(Cue::Harvest, {1.f, 0.f, 2.f}, 3, 7);
    engine.Step(1.f / 60.f);
    engine.Cues().RaiseOnScreen(Cue::QuestDone, 4);
    const auto pending = engine.Cues().Pending();
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending[0], (SoundCue{Cue::Harvest, 1, {1.f, 0.f, 2.f}, true, 3, 7}));
    EXPECT_EQ(pending[1], (SoundCue{Cue::QuestDone, 2, {}, false, 4, 0}));

    for (std::size_t i = 0; i < SoundCues::kCapacity + 5; ++i) engine.Cues().RaiseOnScreen(Cue::ButtonPress);
    EXPECT_EQ(engine.Cues().Pending().size(), SoundCues::kCapacity);
    EXPECT_EQ(engine.Cues().Pending()[1].cue, Cue::QuestDone) << "the first cues stay";
    EXPECT_EQ(engine.Cues().Dropped(), 7u);
    engine.Cues().Clear();
    EXPECT_TRUE(engine.Cues().Pending().empty());
    EXPECT_EQ(engine.Cues().Dropped(), 0u);
}
