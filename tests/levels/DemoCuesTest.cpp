// The sound cues of the demo walk through Level1, as a headless run collects
// them: every cue of a moment the trace records sits in the frame of its
// trace line, one for one, and two runs raise the same cues.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "frame/boot/Preload.h"
#include "platform/audio/SoundCues.h"
#include "platform/input/InputScript.h"
#include "platform/persistence/Clock.h"
#include "platform/random/Random.h"
#include "platform/scene/SceneManager.h"
#include "support/GameWorld.h"
#include "support/SceneSteps.h"
#include "support/TemporaryDataDirectory.h"
#include "support/TraceText.h"

using namespace engine;

namespace {

// Plays the scripted demo headlessly and gathers two accounts of it, the sound cues raised in each
// frame and the JSON trace lines. The test pairs them kind by kind through a table, comparing
// lists of frame numbers, then looks at cues that must occur and at the steps of banked bills. A
// second play is compared with the first. That works because each play begins by setting the
// shared random generator and clock to the same values.
constexpr float kCueStep = 1.f / 60.f;

// Outlives the game that produced it, so cues and trace lines are kept as copies.
struct CueWalk {
    std::vector<SoundCue> cues;
    std::vector<nlohmann::json> trace;
    std::size_t dropped = 0;
};

CueWalk PlayDemoForCues() {
    const testsupport::TemporaryDataDirectory data{"barnloop-demo-cues"};
    CueWalk walk;
    Rng().Seed(1);
    // Stops the run from depending on the real time of day; the system clock is put back once the
    // play is over.
    Clock::Set(*DateTime::FromParts(2024, 5, 6, 7, 8, 9, DateTimeKind::Local));
    const std::string source = BARNLOOP_SOURCE_DIR;
    const InputScript script = InputScript::Load(source + "/levels/demo-input.json");
    {
        testsupport::GameWorld game;
        Engine& engine = game.engine;
        std::ostringstream trace;
        engine.Trace().SetSink(&trace);
        auto manager = testsupport::StartGame(engine, game.registry, source + "/levels/scenes.json");
        if (!manager) return walk;
        Preload* preload = nullptr;
        // Keeps the first Preload found. It is needed before the first step, so that the level is
        // chosen ahead of the game's own start.
        for (const auto& scene : engine.Scenes())
            for (const auto& object : scene->Objects())
                if (!preload) preload = object->GetComponent<Preload>();
        EXPECT_NE(preload, nullptr);
        if (!preload) return walk;
        preload->ForceScene(1);
        ScriptedInput input(script, engine);
        // Runs five seconds past the last event: if that is at 10 s, 15 s at 60 frames per second
        // gives 900 frames. The script must hold at least one event, and its last entry must be
        // the latest.
        const auto frames = static_cast<std::size_t>(std::ceil((script.events.back().t + 5.0) / kCueStep));
        for (std::size_t i = 0; i < frames; ++i) {
            // Input goes in before the step, so an event acts in the frame it is due.
            input.BeforeStep();
            engine.Step(kCueStep);
            // Pending cues are copied out before Clear; left in place, they would be collected
            // again in the next frame.
            const auto pending = engine.Cues().Pending();
            walk.cues.insert(walk.cues.end(), pending.begin(), pending.end());
            walk.dropped += engine.Cues().Dropped();
            engine.Cues().Clear();
        }
        // What closing the level writes (bills left on the ground banked) is no moment of play.
        engine.Trace().SetSink(nullptr);
        engine.UnloadAllScenes();
        std::istringstream lines(trace.str());
        for (std::string line; std::getline(lines, line);) walk.trace.push_back(nlohmann::json::parse(line));
    }
    Clock::UseSystemTime();
    return walk;
}

bool IsLine(const nlohmann::json& line, const TraceEvent& event) { return testsupport::IsEvent(line, event); }

// The matcher is a plain function pointer, so the lambdas in the table may not capture anything.
struct CuePairing {
    const char* what;
    Cue cue;
    bool (*matches)(const nlohmann::json&);
};

// Gather lines split in two: source "crop" pairs with Harvest, another source with StackPush, and
// a line whose "taken" is not true with neither. The event is tested first because reading a
// missing key from a const JSON object is not allowed, and other events may lack these fields.
const CuePairing kPairings[] = {
    {"harvest", Cue::Harvest,
     [](const nlohmann::json& l) { return IsLine(l, trace::Gather) && l["source"] == "crop" && l["taken"] == true; }},
    {"item onto a stack", Cue::StackPush,
     [](const nlohmann::json& l) { return IsLine(l, trace::Gather) && l["source"] != "crop" && l["taken"] == true; }},
    {"item onto a pallet or shelf", Cue::Put, [](const nlohmann::json& l) { return IsLine(l, trace::Put); }},
    {"product out", Cue::ProductOut, [](const nlohmann::json& l) { return IsLine(l, trace::Produce); }},
    {"customer pays", Cue::CustomerPays, [](const nlohmann::json& l) { return IsLine(l, trace::Pay); }},
    {"bill banked", Cue::BillBanked, [](const nlohmann::json& l) { return IsLine(l, trace::Money) && l["reason"] == "bank"; }},
    {"buy-place piece paid", Cue::PiecePaid, [](const nlohmann::json& l) { return IsLine(l, trace::BuyPiece); }},
    {"building bought", Cue::BuildingRises, [](const nlohmann::json& l) { return IsLine(l, trace::Bought); }},
    {"upgrade bought", Cue::UpgradeBought, [](const nlohmann::json& l) { return IsLine(l, trace::Upgrade); }},
    {"worker hired", Cue::WorkerHired, [](const nlohmann::json& l) { return IsLine(l, trace::Hired); }},
    {"quest done", Cue::QuestDone, [](const nlohmann::json& l) { return IsLine(l, trace::QuestFinish); }},
    {"reward burst", Cue::RewardBurst, [](const nlohmann::json& l) { return IsLine(l, trace::Reward); }},
    {"refused", Cue::Refused, [](const nlohmann::json& l) { return IsLine(l, trace::Refused); }},
};

}  // namespace

TEST(DemoCues, EachCueSitsInTheFrameOfItsTraceLineAndTwoRunsRaiseTheSame) {
    const CueWalk first = PlayDemoForCues();
    ASSERT_FALSE(first.trace.empty());
    // A dropped cue would leave its trace line without a partner, so this failure explains
    // mismatches below.
    EXPECT_EQ(first.dropped, 0u) << "no frame raises more cues than the stream holds";

    for (const CuePairing& p : kPairings) {
        std::vector<std::uint64_t> traced, cued;
        for (const nlohmann::json& line : first.trace)
            if (p.matches(line)) traced.push_back(line["frame"].get<std::uint64_t>());
        for (const SoundCue& cue : first.cues)
            if (cue.cue == p.cue) cued.push_back(cue.frame);
        // Only the cues are sorted; the trace is expected to be in frame order already. Repeats
        // count: trace frames 40, 40, 52 against cues 40, 52 fail, since two events in one frame
        // need two cues.
        std::sort(cued.begin(), cued.end());
        EXPECT_EQ(cued, traced) << p.what << ": " << cued.size() << " cues, " << traced.size() << " trace lines";
    }
    // What the walk must have made heard at all.
    std::map<Cue, int> counts;
    for (const SoundCue& cue : first.cues) ++counts[cue.cue];
    // A pairing with no cues and no lines passes above, so these kinds must occur at least once.
    // ButtonPress and Working have no pairing, and this is their only check besides the comparison
    // of the two runs.
    for (Cue must : {Cue::Harvest, Cue::StackPush, Cue::BillBanked, Cue::PiecePaid, Cue::BuildingRises, Cue::QuestDone,
                     Cue::ButtonPress, Cue::Working})
        EXPECT_GT(counts[must], 0) << CueName(must);
    std::printf("demo walk: %zu cues (", first.cues.size());
    for (const auto& [cue, n] : counts) std::printf(" %s %d", std::string(CueName(cue)).c_str(), n);
    std::printf(" )\n");

    // The bills of one pile climb one step each: a frame's banked bills run on from each other.
    std::map<std::uint64_t, std::vector<std::int32_t>> banked;
    for (const SoundCue& cue : first.cues)
        if (cue.cue == Cue::BillBanked) banked[cue.frame].push_back(cue.index);
    int piles = 0;
    for (const auto& [frame, steps] : banked) {
        // Uses the order in which the cues were raised: 3, 4, 5 passes, while 0, 1, 0 fails. A
        // frame with a single bill has nothing to compare.
        for (std::size_t i = 1; i < steps.size(); ++i) EXPECT_EQ(steps[i], steps[i - 1] + 1) << "frame " << frame;
        // Adds one for a frame with more than one bill, so the check below proves the loop above
        // compared something.
        piles += steps.size() > 1;
    }
    EXPECT_GT(piles, 0) << "a pile of several bills was collected at once";

    // Runs in the same process, so state left over from the first play would show up as a
    // difference. Whole cues are compared in order, not just their counts.
    const CueWalk second = PlayDemoForCues();
    EXPECT_TRUE(second.cues == first.cues) << first.cues.size() << " cues, then " << second.cues.size();
}
