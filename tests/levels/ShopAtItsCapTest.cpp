// Level1 with its shop full: customers at the generator's cap (as shipped,
// and at 40 with no pause between two, as many as come), waiting in the lines
// of shelves and at the checkout.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "customers/ConsumerGenerator.h"
#include "customers/ConsumersQueue.h"
#include "frame/level/InvariantCheck.h"
#include "movement/NPCMover.h"
#include "movement/Player.h"
#include "platform/random/Random.h"
#include "platform/scene/SceneLoader.h"
#include "items/Order.h"
#include "storages/BaseStorage.h"
#include "support/CustomerCrowd.h"
#include "support/GameWorld.h"
#include "support/Level1Players.h"
#include "support/TemporaryDataDirectory.h"

using namespace engine;

namespace {

float FlatDistance(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

class ShopAtItsCap : public ::testing::Test {
protected:
    testsupport::TemporaryDataDirectory data{"barnloop-shop-at-cap"};
    testsupport::GameWorld game;
    Engine& engine = game.engine;
    Scene* scene = nullptr;
    ConsumerGenerator* customers = nullptr;
    JoystickModel* stick = nullptr;
    Player* player = nullptr;
    std::vector<Vector3> corners;

    // Level1, with this customer cap (0: as shipped).
    void Load(int cap) {
        Rng().Seed(7);
        InvariantCheck::Install(engine).OnBroken([](const std::string& problems) { ADD_FAILURE() << problems; });
        std::ifstream in(BARNLOOP_SOURCE_DIR "/levels/Level1.json");
        std::stringstream text;
        text << in.rdbuf();
        std::string level = text.str();
        if (cap > 0) {
            level = std::regex_replace(level, std::regex(R"("_maxCount": [0-9]+)"), "\"_maxCount\": " + std::to_string(cap));
            level = std::regex_replace(level, std::regex(R"("_spawnCooldown": [0-9.]+)"), "\"_spawnCooldown\": 0");
        }
        const std::string file = (data.Path() / "Level1.json").string();
        std::ofstream(file) << level;
        SceneErrors errors;
        scene = LoadScene(engine, game.registry, {file, "Level1", 1, BARNLOOP_SOURCE_DIR "/levels/prefabs", {}}, errors);
        ASSERT_NE(scene, nullptr) << errors.ToString();
        customers = scene->Find("Customers")->GetComponent<ConsumerGenerator>();
        stick = scene->Find("UI/Joystick")->GetComponent<JoystickModel>();
        player = scene->Find("Player")->GetComponent<Player>();
    }
    void TearDown() override { engine.UnloadAllScenes(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(1.f / 60.f);
    }
    bool AtTheCap() const { return static_cast<int>(customers->Consumers().size()) == customers->MaxCount(); }
    // Walks the farmer there on the stick; false when he did not get there in 30 s.
    bool WalkTo(Vector3 target) {
        for (int frame = 0; frame < 60 * 30 && FlatDistance(player->transform().Position(), target) > 0.5f; ++frame) {
            testsupport::SteerAlongTheMesh(engine, *stick, *player->Mover(), player->transform().Position(), target,
                                           corners);
            Frames(1);
        }
        stick->SetOffset({0.f, 0.f});
        return FlatDistance(player->transform().Position(), target) <= 0.5f;
    }
};

class ShopAtCap : public ShopAtItsCap, public ::testing::WithParamInterface<int> {};

// The wheat and corn shelves are kept full and nobody serves: the customers
// fill the checkout line and the shelves' lines and wait where they came in.
// The farmer walks through them to each of them and on to the far corners, as
// through any crowd.
TEST_P(ShopAtCap, TheFarmerWalksThroughTheCustomersToAnyPoint) {
    Load(GetParam());
    ASSERT_NE(scene, nullptr);
    testsupport::ShelfStock stock(*scene);
    for (int i = 0; i < 60 * 120 && !AtTheCap(); ++i) {
        if (i % 60 == 0) stock.FillUp();
        Frames(1);
    }
    // Above the shipped cap the crowd stops growing once every kind on offer
    // has as many unfinished lines as the level allows.
    ASSERT_GE(customers->Consumers().size(), 7u);
    Frames(60 * 20);  // everybody where it waits
    std::vector<Vector3> targets;
    for (Consumer* c : customers->Consumers()) targets.push_back(c->transform().Position());
    for (Vector3 p : std::vector<Vector3>{{0, 0, 11}, {-6, 0, 9}, {6, 0, 9}, {0, 0, -17}, {-15, 0, 8}, {15, 0, -15}})
        targets.push_back(p);
    for (Vector3 target : targets) {
        EXPECT_TRUE(WalkTo(target)) << "to " << target.x << ", " << target.z << ": stuck at "
                                    << player->transform().Position().x << ", " << player->transform().Position().z;
        Frames(30);
    }
}

INSTANTIATE_TEST_SUITE_P(Caps, ShopAtCap, ::testing::Values(0, 40), [](const auto& info) {
    return info.param ? "Of" + std::to_string(info.param) : std::string("AsShipped");
});

// The wheat and corn shelves are kept full, and nobody serves: the checkout
// line fills, and whoever is done beyond its places waits at its shelf. Every
// customer in any line stands on a place of its own.
TEST_F(ShopAtItsCap, EveryCustomerInALineStandsOnAPlaceOfItsOwn) {
    Load(40);
    ASSERT_NE(scene, nullptr);
    testsupport::ShelfStock stock(*scene);
    std::vector<ConsumersQueue*> lines;
    for (const auto& object : scene->Objects())
        if (auto* line = object->GetComponent<ConsumersQueue>()) lines.push_back(line);
    const auto* checkout = scene->Find("Shop/Checkout/Line")->GetComponent<ConsumersQueue>();
    std::map<const ConsumersQueue*, const BaseStorage*> shelfOf;
    for (const auto& object : scene->Objects())
        if (auto* shelf = object->GetComponent<BaseStorage>(); shelf && shelf->Queue()) shelfOf[shelf->Queue()] = shelf;
    bool checkoutFull = false;
    for (int frame = 0; frame < 60 * 120 && !HasFailure(); ++frame) {
        if (frame % 60 == 0) stock.FillUp();
        Frames(1);
        std::map<const Transform*, const Consumer*> standing;
        for (const ConsumersQueue* line : lines) {
            EXPECT_LE(line->Consumers().size(), line->QueuePoses().size()) << line->gameObject().Path();
            const BaseStorage* shelf = shelfOf.count(line) ? shelfOf.at(line) : nullptr;
            for (const Consumer* c : line->Consumers()) {
                if (shelf) {
                    // A shelf serves the first unfinished line of an order only.
                    const auto& orders = c->Orders();
                    auto open = std::find_if(orders.begin(), orders.end(), [](const Order* o) { return !o->IsComplete(); });
                    EXPECT_TRUE(open == orders.end() || (*open)->ConsumableType() == shelf->ConsumableType())
                        << c->gameObject().Path() << " waits at " << shelf->gameObject().Path() << " for a later line";
                }
                const auto [at, mine] = standing.emplace(c->Mover()->Target(), c);
                EXPECT_TRUE(mine) << c->gameObject().Path() << " is sent where " << at->second->gameObject().Path()
                                  << " waits, in " << line->gameObject().Path();
            }
        }
        checkoutFull = checkoutFull || checkout->Consumers().size() >= checkout->QueuePoses().size();
    }
    EXPECT_TRUE(checkoutFull) << "the checkout line never filled: nothing was tried";
}

}  // namespace
