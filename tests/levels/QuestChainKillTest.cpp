// Level1's quest chain killed anywhere along a play: the game is stopped after
// a frame without closing (no level unloads, nothing saves on exit; what the
// frame asked to save is on disk, as the atomic writer leaves it once it has
// caught up), and started again from what the data directory holds. The game
// comes back to the step the chain was on, and every finished step's reward is
// paid once: either it was taken before the kill, or it waits in the pop-up
// after the restart, never both. A step done before its turn (a building
// bought early, as Level1 offers every building from the start) keeps its
// reward for when the chain reaches it. Two plays: the demo walk, which
// follows the chain and takes its rewards, and a greedy player, who buys
// whatever it can pay as soon as it can and takes none.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <set>
#include <string>
#include <vector>

#include "frame/boot/Preload.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/input/InputScript.h"
#include "platform/persistence/BackgroundWriter.h"
#include "platform/persistence/Clock.h"
#include "platform/persistence/DataDirectory.h"
#include "platform/persistence/PreferenceStore.h"
#include "platform/random/Random.h"
#include "platform/scene/SceneManager.h"
#include "progression/BaseTutorialPart.h"
#include "progression/Quest.h"
#include "purchases/BaseBuyPlace.h"
#include "support/GameWorld.h"
#include "support/Level1Players.h"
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
    std::vector<std::string> waiting;  // complete steps before it with a reward not taken yet, in chain order
    std::vector<std::string> running;  // of those, the ones not handed over yet (a building still rising)
    std::vector<std::string> taken;    // steps whose reward was taken
    std::vector<std::string> ahead;    // complete steps after it: done before their turn, their reward to come
    std::int32_t waitingMoney = 0;
    fs::path data;                     // what the data directory held
};

// The boot scene and the level it opens, as the game runs them.
struct ChainGame : testsupport::GameWorld {
    std::unique_ptr<SceneManager> manager;

    explicit ChainGame(const SceneManifest& manifest) {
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

// A step whose buy place (the place its arrow points at) has had the last of
// its price sent: the bills still in the air count as landed in the place's
// record, so a game killed now comes back with the place bought, and the step done.
bool PaidOnDisk(const BaseTutorialPart& part) {
    const Transform* target = part.PointerTarget();
    const BaseBuyPlace* place = target ? target->gameObject().GetComponent<BaseBuyPlace>() : nullptr;
    return place && place->Cost() > 0 && place->Cost() - place->InFlight() <= 0;
}

// The chain as the live game holds it, or (`asSaved`) as a game killed now
// finds it on coming back: the same, but for places whose price is all in the air.
ChainState ChainStateOf(const Quest& quest, long frame, bool asSaved) {
    ChainState state;
    state.frame = frame;
    for (const BaseTutorialPart* part : quest.TutorialParts()) {
        const std::string name = part->gameObject().Name();
        if (!part->IsComplite() && !(asSaved && PaidOnDisk(*part))) {
            if (state.current.empty()) state.current = name;
            continue;
        }
        if (!part->WithReward()) continue;
        if (!state.current.empty()) {
            state.ahead.push_back(name);
            continue;
        }
        if (part->HasModel() && part->Model().RewardGathered()) {
            state.taken.push_back(name);
        } else {
            state.waiting.push_back(name);
            if (part->InProgress()) state.running.push_back(name);
            state.waitingMoney += part->Reward();
        }
    }
    return state;
}

std::vector<std::string> PendingOf(const Quest& quest) {
    std::vector<std::string> names;
    for (const BaseTutorialPart* part : quest.PartsRewards())
        if (part->WithReward()) names.push_back(part->gameObject().Name());
    return names;
}

// The events after which a kill is worth trying: a step starting or finishing,
// a reward taken, a step's reward key written, a building bought or a worker
// hired (perhaps before its step's turn).
bool ChainMoved(const std::string& lines) {
    for (const char* event : {R"("event":"quest_start")", R"("event":"quest_finish")", R"("event":"reward")",
                              R"("event":"pref")", R"("event":"bought")", R"("event":"hired")"})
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

// How the game is played until it is killed: `frame` steps the engine once,
// as the player does; `over` ends the play early.
struct Play {
    std::function<void(ChainGame&)> frame;
    std::function<bool(const Quest&)> over = [](const Quest&) { return false; };
    long frames = 0;
};

// Plays from fresh data and keeps a copy of the data directory at every frame
// where the chain moved (and the one after, and every 30 s), with the chain's
// state there.
std::vector<ChainState> KillsAlong(const SceneManifest& manifest, const Play& play, const fs::path& kills,
                                   std::string& firstStep) {
    std::vector<ChainState> states;
    const testsupport::TemporaryDataDirectory data{"barnloop-walk"};
    Rng().Seed(7);
    ChainGame game(manifest);
    Preferences().FlushAtEndOfFrames(&game.engine);
    std::ostringstream trace;
    game.engine.Trace().SetSink(&trace);
    for (const auto& scene : game.engine.Scenes())
        for (const auto& object : scene->Objects())
            if (Preload* preload = object->GetComponent<Preload>()) preload->ForceScene(1);
    bool again = false;  // the frame after a move of the chain is tried too
    long standingOnDone = 0;
    for (long frame = 0; frame < play.frames; ++frame) {
        play.frame(game);
        const std::string now = trace.str();  // this frame's lines
        trace.str("");
        const Quest* quest = game.TheQuest();
        if (!quest) continue;
        if (firstStep.empty()) firstStep = quest->TutorialParts().front()->gameObject().Name();
        // The chain never stands on a step it has finished and handed over.
        const BaseTutorialPart* current = quest->CurPart();
        if (current && current->IsComplite() && !current->InProgress()) ++standingOnDone;
        const bool over = play.over(*quest);  // the play's last frame is a kill too
        const bool moved = ChainMoved(now);
        if (!moved && !again && !over && frame % 1800 != 0) continue;
        again = moved;
        // Killed here: what the writer was handed is on disk, nothing more.
        SharedWriter().Flush();
        // What the live game offers: every step finished and handed over, not taken.
        const ChainState live = ChainStateOf(*quest, frame, false);
        std::vector<std::string> handedOver;
        for (const std::string& name : live.waiting)
            if (std::find(live.running.begin(), live.running.end(), name) == live.running.end())
                handedOver.push_back(name);
        EXPECT_EQ(PendingOf(*quest), handedOver) << "live, after frame " << frame;
        ChainState state = ChainStateOf(*quest, frame, true);
        state.data = kills / std::to_string(frame);
        fs::create_directories(state.data);
        for (const auto& file : fs::directory_iterator(data.Path()))
            if (file.is_regular_file()) fs::copy_file(file.path(), state.data / file.path().filename());
        states.push_back(std::move(state));
        if (over) break;
    }
    EXPECT_EQ(standingOnDone, 0) << "frames on which the quest stood on a step already done";
    game.engine.Trace().SetSink(nullptr);
    Preferences().FlushAtEndOfFrames(nullptr);
    // The live game is abandoned the way a killed one is: whatever it would write on exit goes to its own directory.
    game.engine.UnloadAllScenes();
    return states;
}

// Starts the game again from each kill's data and checks what it resumes and pays.
void RestartEachKill(const SceneManifest& manifest, const std::vector<ChainState>& states) {
    for (const ChainState& killed : states) {
        SCOPED_TRACE("killed after frame " + std::to_string(killed.frame) + " on " + killed.current + ", waiting [" +
                     JoinedNames(killed.waiting) + "], ahead [" + JoinedNames(killed.ahead) + "]");
        const std::string previous = DataPath();
        SetDataPath(killed.data.string());
        {
            ChainGame game(manifest);
            std::ostringstream trace;
            game.engine.Trace().SetSink(&trace);
            ASSERT_TRUE(testsupport::RunUntilLevel(game.engine, *game.manager, 1));
            for (int i = 0; i < 30; ++i) game.engine.Step(kChainFrame);
            Quest* quest = game.TheQuest();
            ASSERT_NE(quest, nullptr);
            ASSERT_NE(quest->CurPart(), nullptr);
            EXPECT_EQ(quest->CurPart()->gameObject().Name(), killed.current);
            EXPECT_TRUE(quest->CurPart()->InProgress());
            EXPECT_EQ(PendingOf(*quest), killed.waiting)
                << "taken before the kill: [" << JoinedNames(killed.taken) << "]";
            // A step done before its turn is still done, its reward neither
            // offered yet nor marked taken: it comes when the chain gets there.
            for (const BaseTutorialPart* part : quest->TutorialParts()) {
                const std::string name = part->gameObject().Name();
                if (std::find(killed.ahead.begin(), killed.ahead.end(), name) == killed.ahead.end()) continue;
                EXPECT_TRUE(part->IsComplite()) << name;
                EXPECT_FALSE(part->Model().RewardGathered()) << name;
            }
            EXPECT_EQ(trace.str().find(R"("event":"reward")"), std::string::npos) << "nothing is paid by itself";
            // Taking what waits pays the money of those steps and nothing more.
            quest->GatherReward(1.f);
            for (int i = 0; i < 10; ++i) game.engine.Step(kChainFrame);  // the burst's bills are all out
            EXPECT_EQ(RewardBurstMoney(trace.str()), killed.waitingMoney);
            game.engine.Trace().SetSink(nullptr);
            game.engine.UnloadAllScenes();
        }
        Preferences().Flush();
        SharedWriter().Flush();
        SetDataPath(previous);
    }
}

std::optional<SceneManifest> Level1Manifest() {
    SceneErrors errors;
    std::optional<SceneManifest> manifest =
        SceneManifest::Load(std::string(BARNLOOP_SOURCE_DIR) + "/levels/scenes.json", errors);
    EXPECT_TRUE(manifest) << errors.ToString();
    return manifest;
}

}  // namespace

TEST(QuestChainKilled, ARestartResumesTheStepItWasOnAndPaysEachRewardOnce) {
    const std::optional<SceneManifest> manifest = Level1Manifest();
    ASSERT_TRUE(manifest);
    const InputScript script = InputScript::Load(std::string(BARNLOOP_SOURCE_DIR) + "/levels/demo-input.json");
    // The walk up to the last reward it takes, and a little beyond.
    double walkSeconds = 0.0;
    for (const InputEvent& event : script.events)
        if (event.kind == InputEvent::Kind::Button && event.path == kCollectRewards) walkSeconds = event.t + 3.0;
    ASSERT_GT(walkSeconds, 0.0) << "the demo walk takes its quest rewards";
    const testsupport::TemporaryDirectory kills{"barnloop-kills"};
    Clock::Set(*DateTime::FromParts(2026, 6, 1, 12, 0, 0, DateTimeKind::Local));

    std::unique_ptr<ScriptedInput> input;
    Play walk;
    walk.frames = static_cast<long>(std::ceil(walkSeconds / kChainFrame));
    walk.frame = [&](ChainGame& game) {
        if (!input) input = std::make_unique<ScriptedInput>(script, game.engine);
        input->BeforeStep();
        game.engine.Step(kChainFrame);
    };
    std::string firstStep;
    const std::vector<ChainState> states = KillsAlong(*manifest, walk, kills.Path(), firstStep);
    input.reset();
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

    RestartEachKill(*manifest, states);
    Clock::UseSystemTime();
    std::printf("killed the chain after %zu different frames\n", states.size());
}

// The greedy player buys the hen house and the egg shelf before the bakery and
// the corn shelf's hand, all before their steps' turns, and presses no reward's
// button (the banners take them by themselves): every finished step's reward
// waits or is taken, each once, whenever the game is killed.
TEST(QuestChainKilled, BuildingsBoughtBeforeTheirStepsTurnKeepTheirRewardsForIt) {
    const std::optional<SceneManifest> manifest = Level1Manifest();
    ASSERT_TRUE(manifest);
    const testsupport::TemporaryDirectory kills{"barnloop-kills"};
    Clock::Set(*DateTime::FromParts(2026, 6, 1, 12, 0, 0, DateTimeKind::Local));

    std::unique_ptr<testsupport::GreedyPlayer> player;
    Play greedy;
    greedy.frames = 600 * 60;
    greedy.frame = [&](ChainGame& game) {
        if (!player && game.TheQuest()) {
            player = std::make_unique<testsupport::GreedyPlayer>(game.engine, *game.manager->ActiveScene());
            ASSERT_TRUE(player->Ready());
        }
        if (player)
            player->PlayFrame();
        else
            game.engine.Step(kChainFrame);
    };
    // Up to the chain's last step, the farm gate, which the greedy player would buy and leave by.
    greedy.over = [](const Quest& quest) {
        return quest.CurPart() && quest.CurPart() == quest.TutorialParts().back();
    };
    std::string firstStep;
    const std::vector<ChainState> states = KillsAlong(*manifest, greedy, kills.Path(), firstStep);
    player.reset();
    ASSERT_GT(states.size(), 20u);
    EXPECT_EQ(states.front().current, firstStep);
    const auto ahead =
        std::count_if(states.begin(), states.end(), [](const ChainState& s) { return !s.ahead.empty(); });
    EXPECT_GT(ahead, 0) << "the greedy player bought a building before its step's turn";
    // At the farm gate every earlier step has been reached, each reward waiting or taken, once.
    EXPECT_EQ(states.back().current, "BuyNextFarm");
    std::set<std::string> rewarded(states.back().waiting.begin(), states.back().waiting.end());
    rewarded.insert(states.back().taken.begin(), states.back().taken.end());
    EXPECT_EQ(rewarded.size(), 13u) << JoinedNames(states.back().waiting) << " / " << JoinedNames(states.back().taken);
    EXPECT_EQ(states.back().waiting.size() + states.back().taken.size(), 13u);
    EXPECT_TRUE(states.back().ahead.empty()) << JoinedNames(states.back().ahead);

    RestartEachKill(*manifest, states);
    Clock::UseSystemTime();
    std::printf("killed the greedy chain after %zu different frames, %ld with steps done before their turn\n",
                states.size(), static_cast<long>(ahead));
}
