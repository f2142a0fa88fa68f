/*
 * Tests fabrics as levels set them up, with fields read from scene files and products injected by
 * a container, instead of wired by hand. One test loads a bakery and runs it to its first loaf;
 * others validate faulty scene files and check the exact errors. A catalogue test then creates
 * fabrics by name from the component registry, injects them and runs one cycle of each, comparing
 * the product with the expected kind. The tests share one registry, built on first use.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "frame/GameComponents.h"
#include "platform/container/Container.h"
#include "platform/container/Installer.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneLoader.h"
#include "production/FabricFixture.h"
#include "production/CarFabrics.h"
#include "production/Fabrics.h"
#include "support/TemporaryDataDirectory.h"
#include "support/TraceText.h"

namespace {

// Ends with a slash because file names are appended to it directly.
const std::string kFixtures = std::string(BARNLOOP_SOURCE_DIR) + "/tests/production/fixtures/";

// What a level's installers give a bakery: the goods registry and a pool of bread.
class BakeryTestInstaller : public engine::Installer {
public:
    // The key is the name under which the scene file gives the bread object to copy.
    void Fields(engine::FieldVisitor& v) override { v.Field("_carriedBread", _carriedBread); }
    void InstallBindings(engine::Container& container) override {
        container.BindSingle<AvailableConsumables>();
        // Copied to a local so that the lambda holds the bread object itself and not this
        // installer.
        engine::GameObject* original = _carriedBread;
        container.BindNonLazy<engine::ObjectPool>([original](engine::Container& c) {
            return std::make_unique<engine::ObjectPool>(
                [&c, original]() -> engine::GameObject& {
                    // Copies are made inactive and kept under one group, so bread waiting in the
                    // pool does not wake in the scene.
                    return c.InstantiateInactive(*original, &c.Group("Items").transform());
                },
                2);
        });
        // The bakery asks for this factory by its type. The factory takes its loaves from the pool
        // bound above, so both bindings are needed.
        container.BindSingle<BaseCarriedObject::Factory<CarriedBread>>([](engine::Container& c) {
            return std::make_unique<BaseCarriedObject::Factory<CarriedBread>>(c.Resolve<engine::ObjectPool>());
        });
    }

private:
    engine::GameObject* _carriedBread = nullptr;
};

// A function-local static, so registration runs once however many tests call it. The test
// installer is added to the game's own components because scene files can name only what is
// registered.
engine::ComponentRegistry& Registry() {
    static engine::ComponentRegistry registry = [] {
        engine::ComponentRegistry r;
        RegisterGameComponents(r);
        r.Register<BakeryTestInstaller>("BakeryTestInstaller");
        return r;
    }();
    return registry;
}

}  // namespace

TEST(FabricScene, ABakeryReadsItsFieldsGetsItsRegistryAndBreadInjectedAndItsStartingLevels) {
    testsupport::TemporaryDataDirectory data{"barnloop-fabric-scene"};  // its station saves its levels
    engine::Engine engine;
    engine::SceneErrors errors;
    engine::Scene* scene = engine::LoadScene(engine, Registry(), {kFixtures + "bakery.json", "Bakery", 1, {}, {}}, errors);
    // A null scene means the load failed; the collected errors say why. Everything below
    // dereferences the scene, so the test stops here.
    ASSERT_NE(scene, nullptr) << errors.ToString();
    auto& bakery = *scene->Find("Bakery")->GetComponent<BreadFabric>();
    auto& flour = *scene->Find("Bakery/Flour")->GetComponent<ResourceLoader>();
    auto& smoke = *scene->Find("Bakery/Oven/Smoke")->GetComponent<engine::ParticleSystem>();
    auto& goods = engine::Container::Of(*scene)->Resolve<AvailableConsumables>();
    // Shows that a reference written in the file was resolved to the storage on the Shelf object.
    EXPECT_EQ(bakery.OutputStorage(), scene->Find("Bakery/Shelf")->GetComponent<Storage>());

    EXPECT_EQ(flour.MaxCount(), 4) << "capacity given by the fabric's station when the level is created";
    engine.Step(1.f / 60.f);
    EXPECT_TRUE(goods.HasItemOf(ConsumableType::Bread));
    EXPECT_EQ(bakery.OutputStorage()->MaxCount(), 4);
    // The installer supplies bread only, so the test makes its own flour. Each item is switched
    // off as it is created and waits in the pool like that.
    engine::ObjectPool flourPool([&]() -> engine::GameObject& {
        engine::GameObject& o = scene->CreateObject("Flour");
        o.SetActive(false);
        o.AddComponent<CarriedFlour>();
        return o;
    }, 2);
    flour.PushObject(flourPool.Spawn().GetComponent<CarriedFlour>(), 1.f, 0.1f);
    // Starting with too little input does nothing: one flour of the two needed leaves the bakery
    // ready.
    bakery.StartProduce();
    EXPECT_TRUE(bakery.IsReady()) << "two flour a cycle";
    flour.PushObject(flourPool.Spawn().GetComponent<CarriedFlour>(), 1.f, 0.1f);
    // The second flour completes the input, so the same call now starts a cycle, and the smoke
    // comes on in the same call.
    bakery.StartProduce();
    EXPECT_FALSE(bakery.IsReady());
    EXPECT_TRUE(smoke.IsEmitting());

    // 0.25 s of flight, then 1.5 s of baking at speed 1.5, read from the file.
    int frames = 0;
    // The limit turns a bakery that never delivers into a failed check below, not an endless loop.
    while (bakery.OutputStorage()->Count() == 0 && frames < 1000) {
        engine.Step(1.f / 60.f);
        ++frames;
    }
    // 0.25 + 1.5 / 1.5 = 1.25 s, or 75 frames, give or take one and a half. The shelf counts the
    // loaf from the moment it is put out, so the loaf's own flight is not part of the sum.
    EXPECT_NEAR(frames / 60.f, 1.25f, 1.5f / 60.f);
    EXPECT_EQ(bakery.OutputStorage()->Stacks()[0]->ConsumableObjects().at(0)->ConsumableType(), ConsumableType::Bread);
    EXPECT_FALSE(smoke.IsEmitting());
}

TEST(FabricScene, FabricsWithoutTheirStoragesOrCowsAreRefused) {
    const engine::SceneErrors errors = engine::ValidateSceneFile(Registry(), kFixtures + "bad_fabrics.json");
    const std::string text = errors.ToString();
    // Validation gathers errors and does not stop at the first, so one file can hold several
    // faults, two of them on the same mill. The exact count also shows that nothing else in it is
    // reported.
    EXPECT_EQ(errors.Count(), 3u) << text;
    EXPECT_NE(text.find("Mill: FlourFabric._outputStorage"), std::string::npos) << text;
    EXPECT_NE(text.find("Mill: FlourFabric._inputStorageInfos: input 1"), std::string::npos) << text;
    EXPECT_NE(text.find("Barn: MilkFabric._cowsAnimators: 0 cows for 2 feeds"), std::string::npos) << text;
}

// The mill's flour stack holds 4 but its last capacity level is 6 (its two
// wheat stacks of 3 hold the 6); the press's last capacity of 5 fits exactly.
TEST(FabricScene, ACapacityTablePastTheStacksRoomIsRefused) {
    const engine::SceneErrors errors = engine::ValidateSceneFile(Registry(), kFixtures + "capacity_past_room.json");
    const std::string text = errors.ToString();
    // Being exactly one also covers the tables that just fit: 6 into two stacks of 3, and 5 into
    // the press, must raise nothing.
    EXPECT_EQ(errors.Count(), 1u) << text;
    EXPECT_NE(text.find("Mill: FabricUpgrader._buildingInfo: capacity 6 is more than Mill/Flour has room for (4)"),
              std::string::npos)
        << text;
}

// The bakery of bakery.json in a level whose installers pool no bread: it
// would bake and never put anything out, so the level is refused, naming it.
TEST(FabricScene, AFabricWhoseLevelHasNoPoolForItsProductIsRefused) {
    const engine::SceneErrors errors = engine::ValidateSceneFile(Registry(), kFixtures + "bakery_without_bread.json");
    const std::string text = errors.ToString();
    EXPECT_EQ(errors.Count(), 1u) << text;
    EXPECT_NE(text.find("Bakery: BreadFabric: the level has no pool of CarriedBread"), std::string::npos) << text;
}

namespace {

// An empty tag that carries a list of types, so that a function taking it can deduce the whole
// list from one argument.
template <class... T>
struct Products {};
using AllProducts = Products<CarriedBread, CarriedCakePiece, CarriedCheesePizza, CarriedMuffin, CarriedMushroomPizza,
                             CarriedPizza, CarriedTeaCup, CarriedTomatoPizza, CarriedFlour, CarriedHoneycomb,
                             CarriedIceCream, CarriedYougurt, CarriedJam, CarriedKetchup, CarriedMilkShake,
                             CarriedCheese, CarriedCoffee, CarriedEgg, CarriedMilk>;

class FabricCatalogue : public FabricFixture {
protected:
    engine::ObjectPool& wheat = PoolOf<CarriedWheat>(4);
    // An extension of the fixture's scene, with no installers: the tests bind into it directly
    // what the fabrics need.
    engine::Container& container = scene.AddExtension(std::make_unique<engine::Container>(scene, Registry()));

    template <class... T>
    void BindFactories(Products<T...>) {
        (container.BindOwned(std::make_unique<BaseCarriedObject::Factory<T>>(PoolOf<T>(1))), ...);
    }
};

}  // namespace

TEST_F(FabricCatalogue, EveryFabricMakesItsOwnProduct) {
    // Factories and goods registry are bound before the loop, since each fabric is injected as it
    // is made.
    BindFactories(AllProducts{});
    container.BindSingle<AvailableConsumables>();
    std::ostringstream trace;
    // Captures the engine's trace as text, to be searched for each fabric's produce event.
    engine.Trace().SetSink(&trace);
    const std::pair<const char*, ConsumableType> fabrics[] = {
        {"BreadFabric", ConsumableType::Bread},
        {"CakePieceFabric", ConsumableType::CakePiece},
        {"CheesePizzaFabric", ConsumableType::CheesePizza},
        {"MuffinFabric", ConsumableType::Muffin},
        {"MushroomPizzaFabric", ConsumableType::MushroomPizza},
        {"PizzaFabric", ConsumableType::Pizza},
        {"TeaCupFabric", ConsumableType::TeaCup},
        {"TomatoPizzaFabric", ConsumableType::TomatoPizza},
        {"FlourFabric", ConsumableType::Flour},
        {"HoneyFabric", ConsumableType::Honeycomb},
        {"IceCreamFabric", ConsumableType::IceCream},
        {"YougurtFabric", ConsumableType::Yougurt},
        {"JamFabric", ConsumableType::Jam},
        {"KetchupFabric", ConsumableType::Ketchup},
        {"MilkShakeFabric", ConsumableType::MilkShake},
        {"CheeseFabric", ConsumableType::Cheese},
        {"CoffeeFabric", ConsumableType::Coffee},
        {"EggFabric", ConsumableType::Egg},
        {"MilkFabric", ConsumableType::Milk},
    };
    for (const auto& [name, kind] : fabrics) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(Registry().Contains(name));
        BaseFabric& fabric = MakeFabric(Registry().Create(name), name, {{1, ConsumableType::Wheat}}, kind,
                                        [&](BaseFabric& f) { container.Inject(f.gameObject()); });
        fabric.UpgradeSpeed(1.f);
        fabric.UpgradeCapacity(2);
        // Loaders of earlier fabrics stay in the list; the last one belongs to the fabric just
        // made. The output member is likewise replaced each time.
        Fill<CarriedWheat>(loaders.size() - 1, wheat, 1);
        fabric.StartProduce();
        // 19 frames for the wheat's flight, 61 for the wait and 19 for the product's flight: 99 in
        // all.
        Frames(2 * FramesFor(0.31f) + FramesFor(1.01f));
        // Stops the test if nothing came out, because the next line reads the first item of the
        // first stack.
        ASSERT_EQ(output->Count(), 1);
        EXPECT_EQ(output->Stacks()[0]->ConsumableObjects().at(0)->ConsumableType(), kind);
        // The trace grows over the loop, so name and kind are matched in one piece and an older
        // line cannot pass for this one. The opening quote matters too: without it PizzaFabric
        // would also be found inside CheesePizzaFabric.
        const std::string line = std::string(testsupport::EventText(engine::trace::Produce, R"(,"fabric":")")) + name + R"(","kind":")" +
                                 std::string(ConsumableTypeName(kind)) + "\"";
        EXPECT_NE(trace.str().find(line), std::string::npos) << line;
        EXPECT_TRUE(container.Resolve<AvailableConsumables>().HasItemOf(kind));
    }
    // The stream is local while the engine belongs to the fixture and outlives it, so the sink is
    // taken off before the stream goes.
    engine.Trace().SetSink(nullptr);
}

TEST(FabricScene, CarFabricsAreRegisteredWithTheirProducts) {
    // The cast gives null if the registered class has another product, so this ties each name to
    // its product type without running a cycle.
    EXPECT_NE(dynamic_cast<BaseCarFabric<CarriedCheese>*>(Registry().Create("CarCheeseFabric").get()), nullptr);
    EXPECT_NE(dynamic_cast<BaseCarFabric<CarriedFlour>*>(Registry().Create("CarFlourFabric").get()), nullptr);
    EXPECT_NE(dynamic_cast<BaseCarFabric<CarriedMilk>*>(Registry().Create("CarMilkFabric").get()), nullptr);
}
