// Level1's quest chain killed anywhere along the demo walk: the game is
// stopped after a frame without closing (no level unloads, nothing saves on
// exit; what the frame asked to save is on disk, as the atomic writer leaves it
// once it has caught up), and started again from what the data directory
// holds. The game comes back to the step the chain was on, and every finished
// step's reward is paid once: either it was taken before the kill, or it waits
// in the pop-up after the restart, never both.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "frame/GameComponents.h"
#include "frame/boot/Preload.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/input/InputScript.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/persistence/BackgroundWriter.h"
#include "platform/persistence/Clock.h"
#include "platform/persistence/DataDirectory.h"
#include "platform/persistence/PreferenceStore.h"
#include "platform/physics/TriggerWorld.h"
#include "platform/random/Random.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneManager.h"
#include "progression/BaseTutorialPart.h"
#include "progression/Quest.h"
#include "support/SceneSteps.h"
#include "support/TemporaryDataDirectory.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr float kChainFrame = 1.f / 60.f;
// The pop-up's collect control, which the demo walk presses now and then.
constexpr const char* kCollectRewards = "UI/RewardMenu/Panel/Collect";

// The chain as the game held it when it was killed.
struct ChainState {
    long frame = 0;
    std::string current;               // the first step not complete: where the chain stands
    std::vector<std::string> waiting;  // complete steps with a reward not taken yet, in chain order
    std::vector<std::string> taken;    // steps whose reward was taken
    std::int32_t waitingMoney = 0;
    fs::path data;                     // what the data directory held
};

// The boot scene and the level it opens, as the game runs them.
struct ChainGame {
    Engine engine;
    TriggerWorld triggers{engine};
    NavigationWorld navigation{engine};
    ComponentRegistry registry;
    std::unique_ptr<SceneManager> manager;

    explicit ChainGame(const SceneManifest& manifest) {
        RegisterGameComponents(registry);
        manager = std::make_unique<SceneManager>(engine, registry, manifest);
        SceneErrors errors;
        EXPECT_TRUE(manager->LoadSceneNow(0, errors)) << errors.ToString();
    }
    Quest* TheQuest() const {
        const Scene* level = manager->ActiveScene();
        GameObject* object = level ? level->Find("Quest") : nullptr;
        return object ? object->GetComponent<Quest>() : nullptr;
    }
};

ChainState ChainStateOf(const Quest& quest, long frame) {
    ChainState state;
    state.frame = frame;
    for (const BaseTutorialPart* part : quest.TutorialParts()) {
        const std::string name = part->gameObject().Name();
        if (!part->IsComplite()) {
            if (state.current.empty()) state.current = name;
            continue;
        }
        if (!part->WithReward()) continue;
        if (part->HasModel() && part->Model().RewardGathered()) {
            state.taken.push_back(name);
        } else {
            state.waiting.push_back(name);
            state.waitingMoney += part->Reward();
        }
    }
    return state;
}

// The events after which a kill is worth trying: a step starting or finishing,
// a reward taken, a step's reward key written.
bool ChainMoved(const std::string& lines) {
    for (const char* event : {R"("event":"quest_start")", R"("event":"quest_finish")", R"("event":"reward")",
                              R"("event":"pref")"})
        if (lines.find(event) != std::string::npos) return true;
    return false;
}

std::string JoinedNames(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ",") + name;
    return text;
}

// The money the level's reward burst brought in, from the trace's money flows.
std::int64_t RewardBurstMoney(const std::string& trace) {
    std::int64_t money = 0;
    std::istringstream lines(trace);
    const std::string flow = R"("event":"money_flow","object":"Rewards","reason":"reward","amount":)";
    for (std::string line; std::getline(lines, line);) {
        const auto at = line.find(flow);
        if (at != std::string::npos) money += std::stoll(line.substr(at + flow.size()));
    }
    return money;
}

}  // namespace

TEST(QuestChainKilled, ARestartResumesTheStepItWasOnAndPaysEachRewardOnce) {
    const std::string source = BARNLOOP_SOURCE_DIR;
    SceneErrors errors;
    const std::optional<SceneManifest> manifest = SceneManifest::Load(source + "/levels/scenes.json", errors);
    ASSERT_TRUE(manifest) << errors.ToString();
    const InputScript script = InputScript::Load(source + "/levels/demo-input.json");
    // The walk up to the last reward it takes, and a little beyond.
    double walkSeconds = 0.0;
    for (const InputEvent& event : script.events)
        if (event.kind == InputEvent::Kind::Button && event.path == kCollectRewards) walkSeconds = event.t + 3.0;
    ASSERT_GT(walkSeconds, 0.0) << "the demo walk takes its quest rewards";
    const testsupport::TemporaryDataDirectory kills{"barnloop-kills", testsupport::TemporaryDataDirectory::Use::Plain};
    Clock::Set(*DateTime::FromParts(2026, 6, 1, 12, 0, 0, DateTimeKind::Local));

    std::vector<ChainState> states;
    std::string firstStep;
    {
        const testsupport::TemporaryDataDirectory data{"barnloop-walk"};
        Rng().Seed(7);
        ChainGame game(*manifest);
        Preferences().FlushAtEndOfFrames(&game.engine);
        std::ostringstream trace;
        game.engine.Trace().SetSink(&trace);
        for (const auto& scene : game.engine.Scenes())
            for (const auto& object : scene->Objects())
                if (Preload* preload = object->GetComponent<Preload>()) preload->ForceScene(1);
        ScriptedInput input(script, game.engine);
        const auto frames = static_cast<long>(std::ceil(walkSeconds / kChainFrame));
        bool again = false;  // the frame after a move of the chain is tried too
        for (long frame = 0; frame < frames; ++frame) {
            input.BeforeStep();
            game.engine.Step(kChainFrame);
            const std::string now = trace.str();  // this frame's lines
            trace.str("");
            const Quest* quest = game.TheQuest();
            if (!quest) continue;
            if (firstStep.empty()) firstStep = quest->TutorialParts().front()->gameObject().Name();
            const bool moved = ChainMoved(now);
            if (!moved && !again && frame % 1800 != 0) continue;
            again = moved;
            // Killed here: what the writer was handed is on disk, nothing more.
            SharedWriter().Flush();
            ChainState state = ChainStateOf(*quest, frame);
            state.data = kills.Path() / std::to_string(frame);
            fs::create_directories(state.data);
            for (const auto& file : fs::directory_iterator(data.Path()))
                if (file.is_regular_file()) fs::copy_file(file.path(), state.data / file.path().filename());
            states.push_back(std::move(state));
        }
        game.engine.Trace().SetSink(nullptr);
        Preferences().FlushAtEndOfFrames(nullptr);
        // The live game is abandoned the way a killed one is: whatever it would write on exit goes to its own directory.
        while (!game.engine.Scenes().empty()) game.engine.UnloadScene(*game.engine.Scenes().back());
    }
    ASSERT_GT(states.size(), 20u);
    // The kills reach every stage worth one: the first step running, rewards
    // waiting before any was taken, some taken while later ones wait, and at
    // the end every reward of the steps done taken.
    EXPECT_EQ(states.front().current, firstStep);
    EXPECT_TRUE(std::any_of(states.begin(), states.end(),
                            [](const ChainState& s) { return s.taken.empty() && !s.waiting.empty(); }));
    EXPECT_TRUE(std::any_of(states.begin(), states.end(),
                            [](const ChainState& s) { return !s.taken.empty() && !s.waiting.empty(); }));
    EXPECT_TRUE(states.back().waiting.empty());
    EXPECT_GT(states.back().taken.size(), 10u);

    for (const ChainState& killed : states) {
        SCOPED_TRACE("killed after frame " + std::to_string(killed.frame) + " on " + killed.current + ", waiting [" +
                     JoinedNames(killed.waiting) + "]");
        const std::string previous = DataPath();
        SetDataPath(killed.data.string());
        {
            ChainGame game(*manifest);
            std::ostringstream trace;
            game.engine.Trace().SetSink(&trace);
            ASSERT_TRUE(testsupport::RunUntilLevel(game.engine, *game.manager, 1));
            for (int i = 0; i < 30; ++i) game.engine.Step(kChainFrame);
            Quest* quest = game.TheQuest();
            ASSERT_NE(quest, nullptr);
            ASSERT_NE(quest->CurPart(), nullptr);
            EXPECT_EQ(quest->CurPart()->gameObject().Name(), killed.current);
            EXPECT_TRUE(quest->CurPart()->InProgress());
            std::vector<std::string> waiting;
            for (const BaseTutorialPart* part : quest->PartsRewards())
                if (part->WithReward()) waiting.push_back(part->gameObject().Name());
            EXPECT_EQ(waiting, killed.waiting) << "taken before the kill: [" << JoinedNames(killed.taken) << "]";
            EXPECT_EQ(trace.str().find(R"("event":"reward")"), std::string::npos) << "nothing is paid by itself";
            // Taking what waits pays the money of those steps and nothing more.
            quest->GatherReward(1.f);
            for (int i = 0; i < 10; ++i) game.engine.Step(kChainFrame);  // the burst's bills are all out
            EXPECT_EQ(RewardBurstMoney(trace.str()), killed.waitingMoney);
            game.engine.Trace().SetSink(nullptr);
            while (!game.engine.Scenes().empty()) game.engine.UnloadScene(*game.engine.Scenes().back());
        }
        Preferences().Flush();
        SharedWriter().Flush();
        SetDataPath(previous);
    }
    Clock::UseSystemTime();
    std::printf("killed the chain after %zu different frames\n", states.size());
}
