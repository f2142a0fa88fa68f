/*
 * Loads small scenes and checks what the installers leave in the scene tree and in the scene's
 * Container: pooled copies, level registries, and the shared player and cameras. Each load uses
 * one static ComponentRegistry, which adds two probe components to the game's own so that a test
 * can read what injection handed to a scene object. Runs turns the children of a pool group into
 * class and count pairs, and these are compared with an expected binding order. The parameterized
 * suite builds its cases and scene files from the installers' own PooledClasses lists, so a newly
 * registered item-pool installer is tested without an edit here.
 */
#include <gtest/gtest.h>


#include <filesystem>
#include <fstream>
#include <map>

#include <nlohmann/json.hpp>

#include "items/AvailableConsumables.h"
#include "customers/AvailableOrderLoaders.h"
#include "customers/AvailableShelfs.h"
#include "frame/GameComponents.h"
#include "frame/installers/BindInstaller.h"
#include "frame/installers/ItemPoolsInstaller.h"
#include "items/CarriedGoods.h"
#include "items/CarriedMoney.h"
#include "movement/DirectCamera.h"
#include "movement/FollowCamera.h"
#include "movement/Player.h"
#include "platform/camera/Camera.h"
#include "platform/container/Container.h"
#include "platform/core/Engine.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Renderer.h"
#include "platform/scene/SceneLoader.h"
#include "support/TemporaryDataDirectory.h"

using namespace engine;

namespace {

// Asks for the level's registry of kinds, as the game's components do.
struct RegistryUser : Component {
    // Holds the address of the container's own object, so comparing two users' pointers tells
    // whether they share one registry.
    AvailableConsumables* consumables = nullptr;
    void Inject(Container& c) override { consumables = &c.Resolve<AvailableConsumables>(); }
};

// Asks for the shared scene objects, as buy places, quests and cameras do.
struct SharedUser : Component {
    // These four come from TryResolve, so a scene that binds none of them still loads and leaves
    // them null.
    Player* player = nullptr;
    DirectCamera* directCamera = nullptr;
    FollowCamera* followCamera = nullptr;
    Camera* camera = nullptr;
    void Inject(Container& c) override {
        player = c.TryResolve<Player>();
        directCamera = c.TryResolve<DirectCamera>();
        followCamera = c.TryResolve<FollowCamera>();
        camera = c.TryResolve<Camera>();
    }
};

// Built on the first call, which comes from EveryItemPoolsInstaller while GoogleTest is still
// registering tests, before any test body runs.
const ComponentRegistry& Registry() {
    static const ComponentRegistry registry = [] {
        ComponentRegistry r;
        RegisterGameComponents(r);
        r.Register<RegistryUser>("RegistryUser");
        r.Register<SharedUser>("SharedUser");
        return r;
    }();
    return registry;
}

std::string Fixture(const std::string& name) {
    return std::string(BARNLOOP_SOURCE_DIR) + "/tests/frame/fixtures/" + name;
}

// Class names of the pooled copies under `group`, one run per pool: {name, count}.
std::vector<std::pair<std::string, int>> Runs(Scene& scene, const std::string& group) {
    std::vector<std::pair<std::string, int>> runs;
    // The group must exist and each child must carry a BaseCarriedObject, because both lookups are
    // dereferenced directly.
    for (Transform* child : scene.Find(group)->transform().Children()) {
        const std::string name(Registry().NameOf(*child->gameObject().GetComponent<BaseCarriedObject>()));
        // Only a change of class starts a new run: children A, A, B, A give {A,2}, {B,1}, {A,1}.
        // Mixed-up pools therefore show as extra runs instead of being summed away.
        if (runs.empty() || runs.back().first != name) runs.emplace_back(name, 0);
        ++runs.back().second;
    }
    return runs;
}

// GoogleTest builds a new fixture for each test, so every test starts with its own engine and
// error list.
struct CoffeeLevel : ::testing::Test {
    Engine engine;
    SceneErrors errors;
    Scene* Load() { return LoadScene(engine, Registry(), {Fixture("coffee_level.json"), "Coffee", 3, {}, {}}, errors); }
};

// Order counts as well as size: 50 bills and eight goods of 20 make 210 children under "Items".
TEST_F(CoffeeLevel, PreCreatesFiftyBillsAndTwentyOfEachGoodInBindingOrder) {
    Scene* scene = Load();
    ASSERT_NE(scene, nullptr) << errors.ToString();
    const std::vector<std::pair<std::string, int>> expected = {
        {"CarriedMoney", 50}, {"CarriedFlour", 20}, {"CarriedMuffin", 20},  {"CarriedCakePiece", 20},
        {"CarriedHoneycomb", 20}, {"CarriedFlower", 20}, {"CarriedTeaCup", 20}, {"CarriedCoffee", 20},
        {"CarriedCoffeeBeans", 20}};
    EXPECT_EQ(Runs(*scene, "Items"), expected);
    // A copy waiting in its pool must be inactive, or it would take part in the scene before
    // anyone spawned it.
    for (Transform* copy : scene->Find("Items")->transform().Children()) EXPECT_FALSE(copy->gameObject().ActiveSelf());
    // Copies of a prefab template carry what the prefab has.
    GameObject& bill = scene->Find("Items")->transform().GetChild(0)->gameObject();
    // Child 0 belongs to the first run, CarriedMoney, so it must be a copy of the bill template.
    EXPECT_EQ(bill.Name(), "Bill");
    ASSERT_NE(bill.GetComponent<Renderer>(), nullptr);
    EXPECT_EQ(bill.GetComponent<Renderer>()->Shape(), PrimitiveShape::Quad);
}

TEST_F(CoffeeLevel, SpawningPastAPoolsSizeStillYieldsItems) {
    Scene* scene = Load();
    ASSERT_NE(scene, nullptr) << errors.ToString();
    auto& money = Container::Of(*scene)->Resolve<BaseCarriedObject::Factory<CarriedMoney>>();
    std::vector<CarriedMoney*> bills;
    // The level pools 50 bills, so the 51st Create finds none waiting and the pool has to grow by
    // one.
    for (int i = 0; i < 51; ++i) bills.push_back(money.Create());
    EXPECT_EQ(std::count(bills.begin(), bills.end(), nullptr), 0);
    // std::unique drops only neighbouring duplicates, so the pointers are sorted first. Getting
    // end() back then means that all 51 bills are different objects.
    std::sort(bills.begin(), bills.end());
    EXPECT_EQ(std::unique(bills.begin(), bills.end()), bills.end());
    EXPECT_EQ(money.Pool()->Size(), 51u);
    EXPECT_EQ(money.Pool()->ActiveCount(), 51u);
    EXPECT_TRUE(bills.front()->gameObject().ActiveInHierarchy());
    EXPECT_EQ(bills.front()->Pool(), money.Pool());
    // After the sort, front() is the bill with the lowest address, not the first one created.
    // Whichever it is, it must still sit under the group object.
    EXPECT_EQ(&bills.front()->gameObject().transform().Parent()->gameObject(), scene->Find("Items"));
    // A kind the level does not pool cannot be spawned there.
    EXPECT_EQ(Container::Of(*scene)->TryResolve<BaseCarriedObject::Factory<CarriedWheat>>(), nullptr);
}

TEST_F(CoffeeLevel, ComponentsOfOneSceneShareTheRegistriesAndTheNextSceneGetsNewOnes) {
    Scene* first = Load();
    ASSERT_NE(first, nullptr) << errors.ToString();
    AvailableConsumables* shop = first->Find("Shop")->GetComponent<RegistryUser>()->consumables;
    // Two separate scene objects must have been given the very same registry.
    EXPECT_EQ(first->Find("Farm")->GetComponent<RegistryUser>()->consumables, shop);
    EXPECT_NE(Container::Of(*first)->TryResolve<AvailableShelfs>(), nullptr);
    EXPECT_NE(Container::Of(*first)->TryResolve<AvailableOrderLoaders>(), nullptr);
    // Leaves a mark in the first scene's registry. The second registry must lack Coffee as well as
    // have another address, which shows that no content carried over.
    shop->AddConsumable(ConsumableType::Coffee);

    Scene* second = Load();
    ASSERT_NE(second, nullptr) << errors.ToString();
    AvailableConsumables* next = second->Find("Shop")->GetComponent<RegistryUser>()->consumables;
    EXPECT_NE(next, shop);
    EXPECT_FALSE(next->HasItemOf(ConsumableType::Coffee));
}

// Every item-pool installer the game registers, with the classes it pools in
// binding order, as the installer itself names them.
struct InstallerCase {
    std::string installer;
    std::vector<std::string> classes;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// InstallerCase. Failures then show the installer's name instead of raw bytes.
void PrintTo(const InstallerCase& c, std::ostream* out) { *out << c.installer; }

// Creates one loose instance of each registered kind, outside any scene, and keeps those that
// dynamic_cast shows to be item-pool installers.
std::vector<InstallerCase> EveryItemPoolsInstaller() {
    std::vector<InstallerCase> cases;
    for (const std::string& name : Registry().Names()) {
        const std::unique_ptr<Component> made = Registry().Create(name);
        if (const auto* pools = dynamic_cast<const BaseItemPoolsInstaller*>(made.get())) {
            const std::span<const char* const> classes = pools->PooledClasses();
            // The names are copied into strings because the instance that supplied the span is
            // destroyed at the end of this pass.
            cases.push_back({name, {classes.begin(), classes.end()}});
        }
    }
    return cases;
}

class ItemPools : public ::testing::TestWithParam<InstallerCase> {
protected:
    // Writes a scene with one template per entry of `classes` and one installer that refers to
    // them by path. Leaving a class out of the list drops both its template and its field.
    std::string WriteScene(const nlohmann::json& fieldsExtra, const std::vector<std::string>& classes) {
        const InstallerCase& c = GetParam();
        nlohmann::json templates = nlohmann::json::array();
        // The two sizes differ on purpose, so a pool that took the wrong one shows up in the
        // counts.
        nlohmann::json fields = {{"_poolInitialSize", 2}, {"_moneyPoolInitialSize", 3}, {"_transformGroupName", "Pool"}};
        for (const std::string& name : classes) {
            // The brace depth matters: three pairs around "type" make an array holding one object,
            // while two would make a bare object.
            templates.push_back({{"name", name}, {"components", {{{"type", name}}}}});
            std::string field = "_" + name;
            // Index 1 is the first letter after the underscore, so CarriedMoney becomes
            // _carriedMoney.
            field[1] = static_cast<char>(std::tolower(field[1]));
            fields[field] = "Templates/" + name;
        }
        // A caller's {} arrives as a null value, and update throws on anything but an object,
        // hence the check. Extra fields are added last and win over the defaults above.
        if (fieldsExtra.is_object()) fields.update(fieldsExtra);
        const nlohmann::json scene = {
            {"objects",
             {{{"name", "Templates"}, {"active", false}, {"children", templates}},
              {{"name", "Installers"}, {"components", {{{"type", c.installer}, {"fields", fields}}}}}}}};
        // The file is named after the installer, so a second call in the same test overwrites the
        // first scene.
        path_ = scratch_.File(c.installer + ".json");
        // The temporary stream closes at the end of this statement, so the file is complete on
        // disk before LoadScene reads it.
        std::ofstream(path_) << scene.dump();
        return path_;
    }
    testsupport::TemporaryDirectory scratch_{"barnloop-installers"};
    std::string path_;
};

TEST_P(ItemPools, BindsOnePoolPerClassInOrderWithItsSize) {
    Engine engine;
    SceneErrors errors;
    Scene* scene = LoadScene(engine, Registry(), {WriteScene({}, GetParam().classes), "L", 1, {}, {}}, errors);
    ASSERT_NE(scene, nullptr) << errors.ToString();
    std::vector<std::pair<std::string, int>> expected;
    // Bills take _moneyPoolInitialSize, 3, and every other class takes _poolInitialSize, 2.
    for (const std::string& name : GetParam().classes) expected.emplace_back(name, name == "CarriedMoney" ? 3 : 2);
    EXPECT_EQ(Runs(*scene, "Pool"), expected);
}

TEST_P(ItemPools, RefusesAMissingTemplateAndATemplateOfAnotherLevel) {
    std::vector<std::string> classes = GetParam().classes;
    // Needs an installer with at least one pooled class, since back() on an empty vector is
    // undefined.
    const std::string dropped = classes.back();
    classes.pop_back();
    Engine engine;
    SceneErrors errors;
    // This scene is wrong twice: it names a field the installer does not have, and it lacks the
    // dropped class. Only the unknown field is expected in the errors.
    const std::string file = WriteScene({{"_carriedBox", "Templates/CarriedBox"}}, classes);
    EXPECT_EQ(LoadScene(engine, Registry(), {file, "L", 1, {}, {}}, errors), nullptr);
    // A refused load must leave no scene behind, and the second attempt below reuses this engine.
    EXPECT_TRUE(engine.Scenes().empty());
    ASSERT_EQ(errors.Count(), 1u) << errors.ToString();
    EXPECT_EQ(errors.All()[0].field, std::string(GetParam().installer) + "._carriedBox");
    EXPECT_EQ(errors.All()[0].message, "unknown field");

    // With the stray field gone, the empty template is what stops the load.
    SceneErrors second;
    // The fresh error list keeps the first load's error out of the count.
    EXPECT_EQ(LoadScene(engine, Registry(), {WriteScene({}, classes), "L", 1, {}, {}}, second), nullptr);
    ASSERT_EQ(second.Count(), 1u) << second.ToString();
    std::string field = "_" + dropped;
    field[1] = static_cast<char>(std::tolower(field[1]));
    EXPECT_EQ(second.All()[0].objectPath, "Installers");
    EXPECT_EQ(second.All()[0].field, std::string(GetParam().installer) + "." + field);
    EXPECT_TRUE(engine.Scenes().empty());
}

// The installer's name becomes the test's suffix, so it has to be unique and made of characters
// GoogleTest accepts in names.
INSTANTIATE_TEST_SUITE_P(EachInstaller, ItemPools, ::testing::ValuesIn(EveryItemPoolsInstaller()),
                         [](const auto& info) { return info.param.installer; });

TEST(BindInstallerRule, FillsMenuAndCamerasOnLoad) {
    Engine engine;
    SceneErrors errors;
    Scene* scene = LoadScene(engine, Registry(), {Fixture("bind_autofill.json"), "L", 1, {}, {}}, errors);
    ASSERT_NE(scene, nullptr) << errors.ToString();
    auto* installer = scene->Find("Level/Installers")->GetComponent<BindInstaller>();
    EXPECT_EQ(installer->Menu(), scene->Find("Level/UI"));
    GameObject* camera = scene->Find("Cameras/Main Camera");
    EXPECT_EQ(installer->CameraObject(), camera);
    // One object fills all three camera slots, whether or not it has the matching components.
    EXPECT_EQ(installer->DirectCameraObject(), camera);
    EXPECT_EQ(installer->FollowCameraObject(), camera);
    // A camera object without the camera components binds none of them.
    Container& container = *Container::Of(*scene);
    EXPECT_EQ(container.TryResolve<DirectCamera>(), nullptr);
    EXPECT_EQ(container.TryResolve<FollowCamera>(), nullptr);
    EXPECT_EQ(container.TryResolve<Camera>(), nullptr);
    EXPECT_EQ(container.TryResolve<Player>(), nullptr);
}

// The player, written in, and the cameras, filled in from "Main Camera", reach
// every component that asks, the camera director included.
TEST(BindInstallerBindings, ThePlayerAndTheCamerasAreSharedWithTheScene) {
    testsupport::TemporaryDataDirectory data{"barnloop-bind"};  // the player keeps its preference keys here
    {
        // The inner block destroys the engine before the data directory declared outside it.
        Engine engine;
        SceneErrors errors;
        Scene* scene = LoadScene(engine, Registry(), {Fixture("bind_shared.json"), "L", 1, {}, {}}, errors);
        ASSERT_NE(scene, nullptr) << errors.ToString();
        GameObject& camera = *scene->Find("Main Camera");
        const SharedUser& user = *scene->Find("Shop")->GetComponent<SharedUser>();
        EXPECT_EQ(user.player, scene->Find("Player")->GetComponent<Player>());
        EXPECT_EQ(user.directCamera, camera.GetComponent<DirectCamera>());
        EXPECT_EQ(user.followCamera, camera.GetComponent<FollowCamera>());
        EXPECT_EQ(user.camera, camera.GetComponent<Camera>());
        // Two nulls would also pass the comparisons above, so these prove that a player and a
        // camera were really found.
        EXPECT_NE(user.player, nullptr);
        EXPECT_NE(user.camera, nullptr);
        const DirectCamera& director = *camera.GetComponent<DirectCamera>();
        // The director's own references must be the same objects that the probe received.
        EXPECT_EQ(director.Camera(), user.camera);
        EXPECT_EQ(director.Follow(), user.followCamera);
    }
}

}  // namespace
