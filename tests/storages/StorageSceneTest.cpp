/*
 * Builds storages from scene files and by registered name instead of by hand, and checks that they
 * come out complete. One group loads a single output storage, reads its layout back, serves a
 * carrier from it and copies it. The next loads shelf scenes and checks the slots, helpers and
 * queue that were worked out from the object tree, and the error for a broken file. The last
 * creates storages one by one from the registry. RegisterGameComponents must fill the registry
 * before anything is loaded or created.
 */
#include <gtest/gtest.h>

#include <string>

#include "customers/AvailableShelfs.h"
#include "customers/ConsumersQueue.h"
#include "frame/GameComponents.h"
#include "platform/container/Container.h"
#include "gatherers/HumanGatherer.h"
#include "items/CarriedGoods.h"
#include "platform/core/Engine.h"
#include "platform/physics/TriggerWorld.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/CopyObject.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/Text.h"
#include "storages/CarLoader.h"
#include "storages/CartStorage.h"
#include "storages/PaymentStorage.h"
#include "storages/ResourceLoader.h"
#include "storages/ShelfStorages.h"
#include "storages/Storage.h"
#include "storages/TableStorage.h"

namespace {

// The trigger world is built on the engine, so the engine has to stay declared first. `scene` is a
// plain pointer to what the loader returned and is not released here.
struct StorageScene : ::testing::Test {
    engine::Engine engine;
    engine::TriggerWorld triggers{engine};
    engine::ComponentRegistry registry;
    engine::Scene* scene = nullptr;

    void SetUp() override {
        RegisterGameComponents(registry);
        engine::SceneErrors errors;
        scene = engine::LoadScene(
            engine, registry, {std::string(BARNLOOP_SOURCE_DIR) + "/tests/storages/fixtures/output.json", "Farm", 1, {}, {}},
            errors);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests may
        // dereference `scene` without a check. The loader's messages are printed as the reason.
        ASSERT_NE(scene, nullptr) << errors.ToString();
    }
};

}  // namespace

// Reads every value back through the public getters, so it covers both the names of the fields in
// the file and the references to child objects.
TEST_F(StorageScene, StorageReadsItsLayoutFromTheSceneFile) {
    engine::GameObject& object = *scene->Find("Output");
    auto& storage = *object.GetComponent<Storage>();
    // Exact comparison of floats works here because the values are only read from the file, not
    // computed.
    EXPECT_EQ(storage.TimeOffset(), 0.2f);
    EXPECT_EQ(storage.TakingCoef(), 0.5f);
    EXPECT_EQ(storage.CurrentTakingCoef(), 0.5f);
    EXPECT_EQ(storage.ConsumableType(), ConsumableType::Bread);
    ASSERT_EQ(storage.Stacks().size(), 2u);
    // The second stack must start at the storage's own child. Comparing transforms by address
    // catches a reference resolved to another object of the same name.
    EXPECT_EQ(storage.Stacks()[1]->StartPoint(), object.transform().Find("Slot1"));
    // Two stacks of 20 give 40, the limit of the storage as a whole.
    EXPECT_EQ(storage.GetMaxCount(), 40);
    EXPECT_EQ(storage.AvaialbelUsagePositions(), std::vector<engine::Transform*>{object.transform().Find("Front")});

    // The label is checked only after the capacity has been set; it then shows the count and the
    // limit, \"0/40\".
    storage.UpgradeCapacity(storage.GetMaxCount());
    EXPECT_EQ(scene->Find("Label")->GetComponent<engine::Text>()->text(), "0/40");
}

// Joins the pieces that the file sets separately: the time offset gives the frame of the first
// hand-over, the coefficient its size, and the label must follow the count.
TEST_F(StorageScene, ACarrierWalkingInIsServedAtTheScenePaceAndShare) {
    auto& storage = *scene->Find("Output")->GetComponent<Storage>();
    auto& carrier = *scene->Find("Carrier")->GetComponent<HumanGatherer>();
    storage.UpgradeCapacity(storage.GetMaxCount());
    for (int i = 0; i < 9; ++i) storage.PushObject(scene->CreateObject("Loaf").AddComponent<CarriedBread>(), 1.f, 0.1f);

    // Moving the carrier is not an arrival yet. The trigger world has to notice the overlap during
    // a step.
    carrier.transform().SetPosition(storage.transform().Position());
    const int pace = 12;  // 0.2 s at 60 frames a second
    // The first of these twelve steps registers the arrival, so the wait of twelve frames is still
    // one short when the loop ends. The thirteenth step, below, brings the item.
    for (int i = 0; i < pace; ++i) engine.Step(1.f / 60.f);
    EXPECT_EQ(carrier.Stack().Count(), 0);
    engine.Step(1.f / 60.f);
    // floor(sqrt(9) x 0.5) = 1 item, then floor(sqrt(8) x 0.5) = 1 ends the step
    EXPECT_EQ(carrier.Stack().Count(), 1);
    // Nine loaves less the one taken.
    EXPECT_EQ(scene->Find("Label")->GetComponent<engine::Text>()->text(), "8/40");
}

// Stacks are held by pointer, so a shallow copy would leave two storages filling the same stacks.
TEST_F(StorageScene, ACopyGetsItsOwnStacks) {
    engine::GameObject& original = *scene->Find("Output");
    engine::GameObject& copy = engine::CopyObject(registry, original, *scene, nullptr);
    auto& stacks = copy.GetComponent<Storage>()->Stacks();
    ASSERT_EQ(stacks.size(), 2u);
    // The start point must be remapped to the child of the copy. Pointing at the original's slot
    // would place the copy's items on the original.
    EXPECT_EQ(stacks[0]->StartPoint(), copy.transform().Find("Slot0"));
    // Plain values such as the stack size come across unchanged.
    EXPECT_EQ(stacks[1]->MaxSize(), 20);
    EXPECT_NE(stacks[0].get(), original.GetComponent<Storage>()->Stacks()[0].get());
}

namespace {

// Loads one fixture file as a scene named \"Shop\". On failure it returns null and leaves the
// reasons in `errors`, which the caller prints.
engine::Scene* LoadFixture(engine::Engine& engine, const engine::ComponentRegistry& registry, const std::string& name,
                           engine::SceneErrors& errors) {
    return engine::LoadScene(
        engine, registry, {std::string(BARNLOOP_SOURCE_DIR) + "/tests/storages/fixtures/" + name, "Shop", 1, {}, {}},
        errors);
}

}  // namespace

// The expected values follow from the object tree: the slots, the usage positions and the helpers
// are all children of the shelf, and the queue stands beside it.
TEST(ShelfScene, TheLayoutRuleMakesOneSlotPerActiveChildAndFindsTheHelpers) {
    engine::Engine engine;
    engine::ComponentRegistry registry;
    RegisterGameComponents(registry);
    engine::SceneErrors errors;
    engine::Scene* scene = LoadFixture(engine, registry, "shelf.json", errors);
    ASSERT_NE(scene, nullptr) << errors.ToString();
    engine::GameObject& object = *scene->Find("Shop/BreadShelf");
    auto& shelf = *object.GetComponent<BreadShelfStorage>();

    // Fatal, because the lines below index both stacks.
    ASSERT_EQ(shelf.Stacks().size(), 2u);
    EXPECT_EQ(shelf.Stacks()[0]->StartPoint(), object.transform().Find("Slots/A"));
    EXPECT_EQ(shelf.Stacks()[1]->StartPoint(), object.transform().Find("Slots/C"));
    // A shelf slot holds one item, so two slots give the limit of 2 that is checked after the
    // first step.
    EXPECT_EQ(shelf.Stacks()[1]->MaxSize(), 1);
    EXPECT_EQ(shelf.UsagePositions(), (std::vector<engine::Transform*>{object.transform().Find("Positions/P1"),
                                                                        object.transform().Find("Positions/P2")}));
    // Both helpers are compared by address with the components on the shelf's own children, so a
    // helper belonging to the other shelf would fail.
    EXPECT_EQ(shelf.Storage(), object.transform().Find("Customers")->gameObject().GetComponent<Storage>());
    EXPECT_EQ(shelf.Loader(), object.transform().Find("Loaders")->gameObject().GetComponent<ResourceLoader>());
    // The line beside the shelf, not the first one of the scene.
    EXPECT_EQ(shelf.Queue(), scene->Find("Shop/Line")->GetComponent<ConsumersQueue>());
    // A shelf beside it that names its own line keeps it.
    EXPECT_EQ(scene->Find("Shop/CornShelf")->GetComponent<CornShelfStorage>()->Queue(),
              scene->Find("Shop/CornLine")->GetComponent<ConsumersQueue>());

    // One frame runs before the limit and the list of available shelves are read.
    engine.Step(1.f / 60.f);
    EXPECT_EQ(shelf.MaxCount(), 2);
    // Typed as the base class because the list holds BaseStorage pointers. The order counts as
    // well: the bread shelf is expected before the corn shelf.
    BaseStorage* corn = scene->Find("Shop/CornShelf")->GetComponent<CornShelfStorage>();
    EXPECT_EQ(engine::Container::Of(*scene)->Resolve<AvailableShelfs>().Available(),
              (std::vector<BaseStorage*>{&shelf, corn}));
}

// Validation needs only the registry and the file, so no engine or scene is made.
TEST(ShelfScene, AShelfWithoutItsLoaderIsABadScene) {
    engine::ComponentRegistry registry;
    RegisterGameComponents(registry);
    const engine::SceneErrors errors = engine::ValidateSceneFile(
        registry, std::string(BARNLOOP_SOURCE_DIR) + "/tests/storages/fixtures/shelf_without_loader.json");
    // The message has to name the object's path, the component class and the field. Searching for
    // a substring leaves room for other text around it.
    EXPECT_NE(errors.ToString().find("Shop/BreadShelf: BreadShelfStorage._loader"), std::string::npos)
        << errors.ToString();
}

namespace {

// The carried class a shelf component holds, through its save name.
template <class T>
std::string ShelfSavePath(engine::Component& component) {
    // For a shelf of another item class the cast gives null, and the text returned instead makes
    // the comparison fail with a readable reason rather than a crash.
    auto* shelf = dynamic_cast<ShelfStorage<T>*>(&component);
    return shelf ? shelf->SavePath() : "not a shelf of " + std::string(T::ClassName);
}

}  // namespace

TEST(StorageRegistry, EveryShelfHoldsItsKindAndSavesUnderItsItemClass) {
    // The item class is a template argument and can't be stored in a table, so each row carries a
    // pointer to the matching instance of ShelfSavePath.
    struct Case {
        const char* name;
        ConsumableType kind;
        std::string (*savePath)(engine::Component&);
        const char* expectedPath;
    };
    // The paths are written out in full rather than built from the class names, so a change that
    // would move an existing save shows up here. A new shelf class needs a row of its own.
    const Case cases[] = {
        {"BreadShelfStorage", ConsumableType::Bread, &ShelfSavePath<CarriedBread>, "ShelfCarriedBreadShop"},
        {"CheesePizzaShelfStorage", ConsumableType::CheesePizza, &ShelfSavePath<CarriedCheesePizza>, "ShelfCarriedCheesePizzaShop"},
        {"CheeseShelfStorage", ConsumableType::Cheese, &ShelfSavePath<CarriedCheese>, "ShelfCarriedCheeseShop"},
        {"CoffeeBeansShelfStorage", ConsumableType::CoffeeBeans, &ShelfSavePath<CarriedCoffeeBeans>, "ShelfCarriedCoffeeBeansShop"},
        {"CoffeeShelfStorage", ConsumableType::Coffee, &ShelfSavePath<CarriedCoffee>, "ShelfCarriedCoffeeShop"},
        {"CornShelfStorage", ConsumableType::Corn, &ShelfSavePath<CarriedCorn>, "ShelfCarriedCornShop"},
        {"EggShelfStorage", ConsumableType::Egg, &ShelfSavePath<CarriedEgg>, "ShelfCarriedEggShop"},
        {"FlourShelfStorage", ConsumableType::Flour, &ShelfSavePath<CarriedFlour>, "ShelfCarriedFlourShop"},
        {"JamShelfStorage", ConsumableType::Jam, &ShelfSavePath<CarriedJam>, "ShelfCarriedJamShop"},
        {"KetchupShelfStorage", ConsumableType::Ketchup, &ShelfSavePath<CarriedKetchup>, "ShelfCarriedKetchupShop"},
        {"MilkShelfStorage", ConsumableType::Milk, &ShelfSavePath<CarriedMilk>, "ShelfCarriedMilkShop"},
        {"MushroomPizzaShelfStorage", ConsumableType::MushroomPizza, &ShelfSavePath<CarriedMushroomPizza>, "ShelfCarriedMushroomPizzaShop"},
        {"MushroomShelfStorage", ConsumableType::Mushroom, &ShelfSavePath<CarriedMushroom>, "ShelfCarriedMushroomShop"},
        {"PizzaShelfStorage", ConsumableType::Pizza, &ShelfSavePath<CarriedPizza>, "ShelfCarriedPizzaShop"},
        {"StrawberryShelfStorage", ConsumableType::Strawberry, &ShelfSavePath<CarriedStrawberry>, "ShelfCarriedStrawberryShop"},
        {"TomatoPizzaShelfStorage", ConsumableType::TomatoPizza, &ShelfSavePath<CarriedTomatoPizza>, "ShelfCarriedTomatoPizzaShop"},
        {"TomatoShelfStorage", ConsumableType::Tomato, &ShelfSavePath<CarriedTomato>, "ShelfCarriedTomatoShop"},
        {"WheatShelfStorage", ConsumableType::Wheat, &ShelfSavePath<CarriedWheat>, "ShelfCarriedWheatShop"},
        {"YougurtShelfStorage", ConsumableType::Yougurt, &ShelfSavePath<CarriedYougurt>, "ShelfCarriedYougurtShop"},
    };
    engine::Engine engine;
    // Every expected path ends in the name of this scene, so renaming it means changing the whole
    // table.
    engine::Scene& scene = engine.CreateScene("Shop", 1);
    scene.Awaken();
    engine::ComponentRegistry registry;
    RegisterGameComponents(registry);
    for (const Case& c : cases) {
        // Names the row in every failure message. The fatal checks below leave the whole test, so
        // the rows after a failed one are not tried.
        SCOPED_TRACE(c.name);
        engine::GameObject& object = scene.CreateObject("Shelf");
        std::unique_ptr<engine::Component> created = registry.Create(c.name);
        ASSERT_NE(created, nullptr);
        // Ownership moves to the object and `created` is empty from here on; the reference is used
        // instead.
        engine::Component& component = *object.AddComponent(std::move(created));
        EXPECT_EQ(registry.NameOf(component), c.name);
        // The pointer cast is checked first because the reference cast in the next check would
        // throw on a class that isn't a storage.
        ASSERT_NE(dynamic_cast<BaseStorage*>(&component), nullptr);
        EXPECT_EQ(dynamic_cast<BaseStorage&>(component).ConsumableType(), c.kind);
        EXPECT_EQ(c.savePath(component), c.expectedPath);
    }
}

TEST(StorageRegistry, EveryOtherStorageIsCreatedByItsOwnName) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        bool (*isOfClass)(engine::Component&);
    };
    // ResourceLoader is compared by typeid, which demands exactly that class; a dynamic_cast would
    // also accept a class derived from it. The other rows accept derived classes.
    const Case cases[] = {
        {"Storage", [](engine::Component& c) { return dynamic_cast<Storage*>(&c) != nullptr; }},
        {"ResourceLoader", [](engine::Component& c) { return typeid(c) == typeid(ResourceLoader); }},
        {"CarLoader", [](engine::Component& c) { return dynamic_cast<CarLoader*>(&c) != nullptr; }},
        {"CartStorage", [](engine::Component& c) { return dynamic_cast<CartStorage*>(&c) != nullptr; }},
        {"TableStorage", [](engine::Component& c) { return dynamic_cast<TableStorage*>(&c) != nullptr; }},
        {"PaymentStorage", [](engine::Component& c) { return dynamic_cast<PaymentStorage*>(&c) != nullptr; }},
    };
    engine::ComponentRegistry registry;
    RegisterGameComponents(registry);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The component is never attached to an object. Only its type and registered name are
        // looked at, so this test needs no engine.
        std::unique_ptr<engine::Component> created = registry.Create(c.name);
        ASSERT_NE(created, nullptr);
        EXPECT_TRUE(c.isOfClass(*created));
        EXPECT_EQ(registry.NameOf(*created), c.name);
    }
}
