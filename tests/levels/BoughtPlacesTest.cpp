// A bought place stays bought: every buy place of every level of the
// manifest, found bought in its record, comes back as bought when the game
// starts again, whatever its place among the scene's objects; and a game
// played to its farm gate starts again.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frame/save/PreferenceKeys.h"
#include "frame/level/InvariantCheck.h"
#include "frame/save/BuyPlaceModel.h"
#include "frame/save/PlayerGathererModel.h"
#include "frame/save/Saver.h"
#include "gatherers/PlayerGatherer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/persistence/PreferenceStore.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Text.h"
#include "platform/random/Random.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneManager.h"
#include "purchases/BuildPlace.h"
#include "purchases/BuyFarmPlace.h"
#include "purchases/HiringWorkerPlace.h"
#include "support/GameWorld.h"
#include "support/Level1Players.h"
#include "support/SceneSteps.h"
#include "support/TemporaryDataDirectory.h"
#include "upgrades/BaseUpgrader.h"
#include "upgrades/BaseWorkerUpgrader.h"

using namespace engine;

namespace {

// Two tests start the game on saved records and check what stands afterwards. The first collects
// the buy places from freshly loaded scenes, then for each one writes a record with nothing left
// to pay, starts the game and inspects the place. The second lets a scripted player earn and save
// its own records before starting again. Both go through ExpectStands, and both depend on order:
// the data directory comes first, then the records, then the game that reads them.
const std::string kManifest = BARNLOOP_SOURCE_DIR "/levels/scenes.json";
constexpr std::int32_t kSavedMoney = 5000;

// Matches by dynamic_cast, so asking for a base class such as BaseBuyPlace also returns the
// components of derived classes, in scene order. The pointers are not owned and are useless once
// the scene is unloaded.
template <class T>
std::vector<T*> All(const Scene& scene) {
    std::vector<T*> found;
    for (const auto& object : scene.Objects())
        for (const auto& component : object->Components())
            if (auto* c = dynamic_cast<T*>(component.get())) found.push_back(c);
    return found;
}

// Holds copies of the values instead of pointers, because the scene they come from is unloaded
// before the cases are used.
struct PlaceCase {
    int level = 0;
    std::string path;
    std::string record;
    float startCost = 0.f;
    std::string wallet;  // the player's record
};

// Every buy place of every level of the manifest, as its scene file sets it.
std::vector<PlaceCase> ShippedPlaces() {
    // A function that returns a value cannot use the ASSERT macros, so failures here are recorded
    // with ADD_FAILURE and whatever was collected so far is returned.
    std::vector<PlaceCase> places;
    SceneErrors errors;
    std::optional<SceneManifest> manifest = SceneManifest::Load(kManifest, errors);
    if (!manifest) {
        ADD_FAILURE() << errors.ToString();
        return places;
    }
    // Starts at 1, so entry 0 of the manifest is not examined: with three scenes, levels 1 and 2
    // are loaded. The index doubles as the level number.
    for (int level = 1; level < static_cast<int>(manifest->scenes.size()); ++level) {
        testsupport::TemporaryDataDirectory data{"barnloop-places"};
        testsupport::GameWorld game;
        const SceneManifest::Entry& entry = manifest->scenes[level];
        Scene* scene = LoadScene(game.engine, game.registry, {entry.file, entry.name, level, {}, {}}, errors);
        if (!scene) {
            ADD_FAILURE() << errors.ToString();
            // One level that fails to load marks the test as failed, but the places of the
            // remaining levels are still collected.
            continue;
        }
        const std::vector<PlayerGatherer*> wallets = All<PlayerGatherer>(*scene);
        // The player's record goes by the name of the object carrying the gatherer; the name stays
        // empty when the level has none.
        const std::string wallet = wallets.empty() ? std::string() : wallets.front()->gameObject().Name();
        for (BaseBuyPlace* place : All<BaseBuyPlace>(*scene))
            places.push_back({level, place->gameObject().Path(), place->SavePath(), place->StartCost(), wallet});
        game.engine.UnloadAllScenes();
    }
    return places;
}

// What a bought place leaves standing.
void ExpectStands(Scene& scene, BaseBuyPlace& place) {
    EXPECT_TRUE(place.IsBought());
    if (place.CounterText()) {
        EXPECT_FALSE(place.CounterText()->gameObject().ActiveInHierarchy()) << "no price shows";
    }
    // Either sign counts as gone: an inactive object, or one shrunk to almost nothing. The limit
    // 1e-4 accepts a scale that ends close to zero without reaching it exactly.
    EXPECT_TRUE(!place.gameObject().ActiveInHierarchy() || place.transform().LossyScale().x < 1e-4f)
        << "the pad is gone";
    // From here the checks depend on the concrete class. A new kind of buy place falls through to
    // the last branch and fails until its own outcome is described here.
    if (auto* build = dynamic_cast<BuildPlace*>(&place)) {
        EXPECT_FALSE(build->gameObject().ActiveSelf()) << "the plot is gone";
        if (build->Building()) {
            EXPECT_TRUE(build->Building()->gameObject().ActiveInHierarchy()) << "the building stands";
        }
    } else if (auto* hire = dynamic_cast<HiringWorkerPlace*>(&place)) {
        // Counted because a loop that matches no station would otherwise pass without having
        // checked a worker.
        int stations = 0;
        for (BaseWorkerUpgrader* station : All<BaseWorkerUpgrader>(scene)) {
            if (station->HiringPlace() != hire) continue;
            ++stations;
            EXPECT_NE(station->Worker(), nullptr) << station->gameObject().Path() << " has its worker";
        }
        EXPECT_GT(stations, 0) << "a station hires for the place";
    } else if (auto* farm = dynamic_cast<BuyFarmPlace*>(&place)) {
        // A failed ASSERT leaves only this helper, not the calling test; it is here to keep the
        // next line from dereferencing null.
        ASSERT_NE(farm->TransitionArea(), nullptr);
        EXPECT_TRUE(farm->TransitionArea()->ActiveInHierarchy()) << "the way out is open";
    } else {
        ADD_FAILURE() << "a kind of buy place this test does not know";
    }
}

}  // namespace

TEST(BoughtPlaces, EveryShippedPlaceBoughtInItsRecordStandsWhenTheGameStarts) {
    const std::vector<PlaceCase> places = ShippedPlaces();
    // Without this, an empty list would let the loop below pass having tested nothing.
    ASSERT_FALSE(places.empty());
    for (const PlaceCase& c : places) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " " + c.path);
        testsupport::TemporaryDataDirectory data{"barnloop-bought"};
        // The level and both records must be on disk before the game starts, since the start is
        // what reads them.
        Preferences().SetInt(PreferenceKeys::PlayerLevel, c.level);
        BuyPlaceModel bought;
        bought.SetStartCost(c.startCost);
        // A remaining cost of 0 is what marks the place as bought; the start cost keeps the value
        // read from the scene.
        bought.SetCost(0);
        ASSERT_TRUE(SaveSystem::Saver::Save(bought, c.record));
        PlayerGathererModel wallet;
        wallet.SetMoney(kSavedMoney);
        ASSERT_TRUE(SaveSystem::Saver::Save(wallet, c.wallet));

        testsupport::GameWorld game;
        // Turns a broken invariant in the steps that follow into a failure of this test, under the
        // place named by the trace above.
        InvariantCheck::Install(game.engine).OnBroken([](const std::string& problems) { ADD_FAILURE() << problems; });
        std::unique_ptr<SceneManager> manager = testsupport::StartGame(game.engine, game.registry, kManifest);
        ASSERT_NE(manager, nullptr);
        ASSERT_TRUE(testsupport::RunUntilLevel(game.engine, *manager, c.level));
        // Lets the level run for 180 frames, so the checks see the place after play has settled
        // and not just as it was loaded.
        for (int i = 0; i < 180; ++i) game.engine.Step(testsupport::kSceneFrame);

        Scene& scene = *manager->ActiveScene();
        GameObject* object = scene.Find(c.path);
        ASSERT_NE(object, nullptr);
        BaseBuyPlace* place = object->GetComponent<BaseBuyPlace>();
        ASSERT_NE(place, nullptr);
        ExpectStands(scene, *place);
        EXPECT_EQ(place->Cost(), 0);
        // Exact equality works because nobody plays here: a place charged again would leave less
        // than the 5000 written to the wallet.
        EXPECT_EQ(All<PlayerGatherer>(scene).front()->Money(), kSavedMoney) << "nothing is paid again";
        // Unloaded before the record is read back, so that a write made while closing is covered
        // by the check too.
        game.engine.UnloadAllScenes();
        BuyPlaceModel after;
        ASSERT_TRUE(SaveSystem::Saver::Load(c.record, after));
        EXPECT_EQ(after.Cost(), 0);
    }
}

// Level1 played the whole way to its farm gate, then started again from what
// it saved: the gate is still bought and the game runs on, checked.
TEST(BoughtPlaces, Level1StartsAgainAfterAWholePlayToTheFarmGate) {
    // Lives outside the inner block, so the second game finds the records the first one left. The
    // first game itself is destroyed at the end of that block, before the second is created.
    testsupport::TemporaryDataDirectory data{"barnloop-whole-play"};
    std::int32_t money = 0;
    {
        // A fixed seed makes the long play draw the same random numbers on each run.
        Rng().Seed(7);
        testsupport::GameWorld game;
        InvariantCheck::Install(game.engine).OnBroken([](const std::string& problems) { ADD_FAILURE() << problems; });
        SceneErrors errors;
        Scene* scene = game.LoadLevel("Level1", 1, errors);
        ASSERT_NE(scene, nullptr) << errors.ToString();
        // The quickest way there: only what the quest chain asks for.
        testsupport::QuestPlayer player(game.engine, *scene);
        ASSERT_TRUE(player.Ready());
        // Stops as soon as the farm is bought, or after 45 * 60 = 2700 seconds. The assertion that
        // follows tells the two endings apart.
        player.PlayUntil(45 * 60.0, [&] { return player.Bought("BuyFarm"); });
        ASSERT_TRUE(player.Bought("BuyFarm"));
        for (int i = 0; i < 120; ++i) game.engine.Step(testsupport::kSceneFrame);
        // Read while the scene still exists; the pointer chain is invalid after the unload.
        money = scene->Find("Player")->GetComponent<PlayerGatherer>()->Money();
        game.engine.UnloadAllScenes();
    }
    testsupport::GameWorld game;
    InvariantCheck::Install(game.engine).OnBroken([](const std::string& problems) { ADD_FAILURE() << problems; });
    std::unique_ptr<SceneManager> manager = testsupport::StartGame(game.engine, game.registry, kManifest);
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(testsupport::RunUntilLevel(game.engine, *manager, 1));
    for (int i = 0; i < 300; ++i) game.engine.Step(testsupport::kSceneFrame);
    Scene& scene = *manager->ActiveScene();
    // Goes over all the places of the level, not just the farm, so the quest chain must have
    // bought each of them by the time the gate opens.
    for (BaseBuyPlace* place : All<BaseBuyPlace>(scene)) {
        SCOPED_TRACE(place->gameObject().Path());
        ExpectStands(scene, *place);
    }
    // At least, not equal: closing the first game can bank bills left on the ground, which raises
    // the saved sum above the one read before the unload.
    EXPECT_GE(scene.Find("Player")->GetComponent<PlayerGatherer>()->Money(), money) << "nothing is paid again";
    game.engine.UnloadAllScenes();
}

