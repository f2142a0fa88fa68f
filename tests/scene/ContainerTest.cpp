/*
 * Tests the dependency container alone and then as part of scene loading. The first group binds
 * factories, instances and owned objects by type, resolves them, and follows creation and
 * destruction through a log of numbers. The second group loads fixture scenes or copies objects,
 * and reads from a log of strings when components are injected and when they wake. Together they
 * fix the order that other code relies on: bindings first, then injection, then waking.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/scene/CopyObject.h"
#include "platform/scene/SceneLoader.h"
#include "scene/TestComponents.h"

using namespace engine;
using namespace scenetest;

namespace {

struct Base {
    virtual ~Base() = default;
    virtual int Id() const = 0;
};
struct Made : Base {
    // Logs its id when made and the negated id when destroyed, so one list shows both orders. Ids
    // have to differ from 0 for the two to be told apart.
    explicit Made(int id, std::vector<int>* log) : id_(id), log_(log) { log_->push_back(id); }
    ~Made() override { log_->push_back(-id_); }
    int Id() const override { return id_; }
    int id_;
    std::vector<int>* log_;
};
struct Other {};

struct Bindings : ::testing::Test {
    std::vector<int> log;  // outlives the container, whose objects log their end
    // Members are destroyed in reverse order: the container refers to the scene, and the scene
    // comes from the engine, so both must be declared before it.
    Engine engine;
    Scene& scene = engine.CreateScene("S", 1);
    Container container{scene, Registry()};
};

TEST_F(Bindings, SinglesAreMadeOnceOnFirstUseAndNonLazyInBindingOrder) {
    container.BindSingle<Made>([this](Container&) { return std::make_unique<Made>(1, &log); });
    container.BindNonLazy<Base>([this](Container&) { return std::make_unique<Made>(2, &log); });
    container.BindNonLazy<Other>([this](Container& c) {
        c.Resolve<Made>();  // a non-lazy binding may use a lazy one
        log.push_back(3);
        return std::make_unique<Other>();
    });
    EXPECT_TRUE(log.empty());
    container.CreateNonLazy();
    // Creation follows the binding order of the non-lazy entries: Base logs 2, then the factory
    // for Other resolves Made, which logs 1, and only then adds its own 3.
    EXPECT_EQ(log, (std::vector<int>{2, 1, 3}));
    EXPECT_EQ(&container.Resolve<Made>(), &container.Resolve<Made>());
    EXPECT_EQ(container.Resolve<Base>().Id(), 2);
    // Still three entries, so the calls to Resolve above returned existing objects and made no new
    // ones.
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(Bindings, InstancesAndOwnedObjects) {
    // Lives on the stack of the test, so the container may only refer to it and must not delete
    // it.
    Made kept(7, &log);
    container.BindInstance<Base>(kept);
    container.BindOwned(std::make_unique<Made>(8, &log));
    EXPECT_EQ(&container.Resolve<Base>(), &kept);
    // Lookup goes by the type given when binding: kept is a Made too, but was bound as Base, so
    // Made leads to the owned object.
    EXPECT_EQ(container.Resolve<Made>().Id(), 8);
    EXPECT_EQ(container.TryResolve<Other>(), nullptr);
}

TEST_F(Bindings, MistakesThrowWithTheTypeNamed) {
    container.BindSingle<Other>();
    EXPECT_THROW(container.BindSingle<Other>(), ContainerError);
    try {
        container.Resolve<Made>();
        // Reached only if Resolve returned without throwing, which would otherwise let the test
        // pass unnoticed.
        FAIL();
    } catch (const ContainerError& e) {
        EXPECT_NE(std::string(e.what()).find("Made"), std::string::npos) << e.what();
    }
    // A factory that asks for its own type. The container has to notice the circle and throw,
    // since plain recursion would go on until the stack runs out.
    container.BindSingle<Made>([](Container& c) {
        c.Resolve<Made>();
        return std::unique_ptr<Made>();
    });
    EXPECT_THROW(container.Resolve<Made>(), ContainerError);
}

TEST(ContainerLife, OwnedBindingsGoNewestFirstWithTheScene) {
    std::vector<int> log;
    {
        Engine engine;
        Scene& scene = engine.CreateScene("S", 1);
        // The scene takes ownership of the container here, so the container and what it owns end
        // together with the engine at the closing brace.
        Container& c = scene.AddExtension(std::make_unique<Container>(scene, Registry()));
        c.BindOwned(std::make_unique<Made>(1, &log));
        c.BindOwned<Base>(std::make_unique<Made>(2, &log));
        EXPECT_EQ(Container::Of(scene), &c);
    }
    // Checked after the block because half of the entries are written during destruction: 2 was
    // bound last and goes first.
    EXPECT_EQ(log, (std::vector<int>{1, 2, -2, -1}));
}

struct Injection : ::testing::Test {
    Engine engine;
    SceneErrors errors;
    std::vector<std::string> log;
    void SetUp() override { Needy::log = &log; }
    // The pointer is static and shared by the Needy components. It is cleared because log is
    // destroyed before the engine, whose scenes may still hold some of them.
    void TearDown() override { Needy::log = nullptr; }
};

TEST_F(Injection, InstallersRunBeforeAnyInjectionAndInjectionBeforeAnyCreationStep) {
    Scene* first = LoadScene(engine, Registry(), {Fixture("injected.json"), "A", 1, {}, {}}, errors);
    ASSERT_NE(first, nullptr) << errors.ToString();
    // Both injections come before the first awake, so a component can use another one in awake and
    // find it already injected.
    EXPECT_EQ(log, (std::vector<std::string>{"inject First", "inject Second", "awake First", "awake Second"}));
    auto* a = first->Find("First")->GetComponent<Needy>();
    auto* b = first->Find("Second")->GetComponent<Needy>();
    EXPECT_TRUE(a->injectedBeforeAwake);
    EXPECT_EQ(a->counter, b->counter);

    Scene* second = LoadScene(engine, Registry(), {Fixture("injected.json"), "B", 2, {}, {}}, errors);
    ASSERT_NE(second, nullptr) << errors.ToString();
    // Each scene has a container of its own, so its single Counter is shared within the scene but
    // not across scenes. The first scene is still loaded, which makes comparing the addresses
    // meaningful.
    EXPECT_NE(second->Find("First")->GetComponent<Needy>()->counter, a->counter);
}

TEST_F(Injection, AMissingBindingRefusesTheScene) {
    EXPECT_EQ(LoadScene(engine, Registry(), {Fixture("uninstalled.json"), "A", 1, {}, {}}, errors), nullptr);
    // A scene that fails to load must not stay behind half built.
    EXPECT_TRUE(engine.Scenes().empty());
    ASSERT_EQ(errors.Count(), 1u) << errors.ToString();
    EXPECT_EQ(errors.All()[0].objectPath, "Lonely");
    EXPECT_EQ(errors.All()[0].field, "Needy");
    EXPECT_NE(errors.All()[0].message.find("Counter"), std::string::npos);
    EXPECT_TRUE(log.empty());
}

TEST_F(Injection, CopiesAreInjectedInactiveAndMapInnerReferences) {
    Scene* scene = LoadScene(engine, Registry(), {Fixture("prefabs.json"), "A", 1, {}, {}}, errors);
    ASSERT_NE(scene, nullptr) << errors.ToString();
    Container& c = *Container::Of(*scene);
    c.BindSingle<Counter>();
    GameObject& shelf = scene->CreateObject("Shelf");
    // Keeps the original asleep: the Needy below it is neither woken nor injected, so the log
    // shows only what happens to its copy.
    shelf.SetActive(false);
    GameObject& needy = scene->CreateObject("Needy", &shelf.transform());
    needy.AddComponent<Needy>();
    GameObject& original = *scene->Find("Left");

    GameObject& copy = c.InstantiateInactive(original, nullptr);
    EXPECT_FALSE(copy.ActiveSelf());
    auto* probe = copy.GetComponent<Probe>();
    auto* lid = copy.transform().Find("Lid")->gameObject().GetComponent<Probe>();
    EXPECT_EQ(probe->_count, 5);
    EXPECT_EQ(probe->_other, lid);          // inside the copy: the copy's own part
    EXPECT_EQ(probe->_target, &copy);
    EXPECT_EQ(lid->_target, scene->Find("Right"));  // outside: kept
    EXPECT_FALSE(lid->gameObject().ActiveSelf());
    EXPECT_EQ(lid->_label, "lid");

    // The copy is active itself but sits under an inactive parent. Injection happens right away,
    // while awake waits until the parent is switched on.
    GameObject& needyCopy = c.Instantiate(needy, &copy.transform());
    EXPECT_TRUE(needyCopy.ActiveSelf());
    EXPECT_EQ(log, (std::vector<std::string>{"inject Needy"})) << "nothing wakes under an inactive parent";
    copy.SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"inject Needy", "awake Needy"}));
    EXPECT_TRUE(needyCopy.GetComponent<Needy>()->injectedBeforeAwake);
}

}  // namespace
