/*
 * Loads JSON scenes into a fresh Engine through LoadScene and checks either the objects that come
 * out or the problems collected in SceneErrors. The Loaded tests read fixtures that must succeed
 * and follow their values and references into components, prefab instances, templates and copies.
 * The Refused tests feed in wrong files: a load must return null and leave the engine without
 * scenes, and the errors must say where the problem lies. Several of them also run
 * ValidateSceneFile, which takes no engine, and expect the same text from it.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/core/Engine.h"
#include "platform/scene/CopyObject.h"
#include "platform/scene/Renderer.h"
#include "platform/scene/SceneLoader.h"
#include "scene/TestComponents.h"

using namespace engine;
using namespace scenetest;

namespace {

struct Loaded : ::testing::Test {
    Engine engine;
    SceneErrors errors;
    // The fourth entry, the prefab directory, stays empty for fixtures, and prefabs.json still
    // finds its prefabs. Tests that write their scene to the system's temporary directory have to
    // name Fixture("prefabs") there.
    Scene* Load(const std::string& fixture) {
        return LoadScene(engine, Registry(), {Fixture(fixture), "Test", 1, {}, {}}, errors);
    }
    // The path must lead to an object that carries a T: the result is a reference, so it has no
    // value for "not found".
    template <class T>
    T& Get(Scene& scene, const std::string& path) {
        GameObject* o = scene.Find(path);
        EXPECT_NE(o, nullptr) << path;
        T* c = o ? o->GetComponent<T>() : nullptr;
        EXPECT_NE(c, nullptr) << path;
        return *c;
    }
};

TEST_F(Loaded, ReadsEveryFieldKind) {
    Scene* scene = Load("all_fields.json");
    ASSERT_NE(scene, nullptr) << errors.ToString();
    EXPECT_TRUE(scene->IsLive());
    GameObject& target = *scene->Find("Target");
    EXPECT_EQ(target.transform().LocalPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(target.transform().LocalScale(), Vector3(2, 2, 2));
    EXPECT_NEAR(target.transform().LocalEulerAngles().y, 90.f, 1e-3f);
    // Find reaches inactive objects too, otherwise Hidden could not be looked up here.
    EXPECT_FALSE(scene->Find("Target/Hidden")->ActiveSelf());
    auto& renderer = Get<Renderer>(*scene, "Target");
    EXPECT_EQ(renderer.Shape(), PrimitiveShape::Sphere);
    EXPECT_EQ(renderer.Size(), Vector3(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(renderer.GetColor(), Color(1, 0, 0, 1));
    EXPECT_FALSE(renderer.Visible());

    auto& p = Get<Probe>(*scene, "Probe");
    auto& other = Get<Probe>(*scene, "Other");
    EXPECT_EQ(p._count, -3);
    EXPECT_FLOAT_EQ(p._speed, 2.25f);
    EXPECT_TRUE(p._flag);
    EXPECT_EQ(p._label, "wheat");
    EXPECT_EQ(p._offset, Vector2(1, -1));
    EXPECT_EQ(p._size, Vector3(1, 2, 3));
    EXPECT_EQ(p._tint, Color(0.5f, 0.25f, 1, 0.5f));
    // The angle between the two rotations is compared, not their components, because a quaternion
    // and its negation describe the same rotation.
    EXPECT_LT(Quaternion::Angle(p._turn, Quaternion::Euler(0, 90, 0)), 1e-2f);
    EXPECT_EQ(p._fruit, Fruit::Pear);
    // References in the file must become the addresses of this scene's own objects, transforms and
    // components, so pointers are compared.
    EXPECT_EQ(p._target, &target);
    EXPECT_EQ(p._point, &scene->Find("Target/Point")->transform());
    EXPECT_EQ(p._other, &other);
    EXPECT_EQ(p._numbers, (std::vector<std::int32_t>{4, 5, 6}));
    ASSERT_EQ(p._wayPoints.size(), 3u);
    EXPECT_EQ(p._wayPoints[1], &scene->Find("Target/Hidden")->transform());
    EXPECT_EQ(p._wayPoints[2], &target.transform());
    ASSERT_EQ(p._records.size(), 2u);
    EXPECT_EQ(p._records[0]._probe, &other);
    EXPECT_EQ(p._records[0]._fruits, (std::vector<Fruit>{Fruit::Apple, Fruit::Pear}));
    EXPECT_EQ(p._records[1]._weight, 9);
    EXPECT_EQ(p._records[1]._probe, nullptr);
    EXPECT_EQ(p._record._weight, 1);
    // Fields a file leaves out keep the class defaults.
    EXPECT_EQ(other._count, 7);
    EXPECT_EQ(other._label, "none");
}

TEST_F(Loaded, PrefabsWithOverridesNestingAndTemplates) {
    Scene* scene = Load("prefabs.json");
    ASSERT_NE(scene, nullptr) << errors.ToString();
    auto& left = Get<Probe>(*scene, "Left");
    auto& right = Get<Probe>(*scene, "Right");
    EXPECT_EQ(left._count, 5);
    // Right keeps 1 while Left has 5, so an override stays within its own instance.
    EXPECT_EQ(right._count, 1);
    EXPECT_FALSE(Get<Renderer>(*scene, "Left").Visible());
    EXPECT_EQ(Get<Renderer>(*scene, "Left").GetColor(), Color(0.6f, 0.4f, 0.2f));
    EXPECT_EQ(scene->Find("Left")->transform().LocalPosition(), Vector3(-2, 0, 0));
    // Paths written in a prefab start at the instance's root.
    EXPECT_EQ(left._other, scene->Find("Left/Lid")->GetComponent<Probe>());
    EXPECT_EQ(right._other, scene->Find("Right/Lid")->GetComponent<Probe>());
    // The prefab's root is called Crate in the template below, yet the reference resolves to the
    // instance under its scene name, Left.
    EXPECT_EQ(left._target, scene->Find("Left"));
    // Paths written in the scene's overrides start at the scene.
    EXPECT_FALSE(scene->Find("Left/Lid")->ActiveSelf());
    EXPECT_EQ(Get<Probe>(*scene, "Left/Lid")._target, scene->Find("Right"));
    EXPECT_EQ(Get<Probe>(*scene, "Right/Lid")._target, nullptr);
    // A prefab inside a prefab.
    EXPECT_EQ(scene->Find("Pallet/Top")->transform().LocalPosition(), Vector3(0, 1, 0));
    EXPECT_EQ(Get<Probe>(*scene, "Pallet/Top")._other, scene->Find("Pallet/Top/Lid")->GetComponent<Probe>());
    // A template reference: a prefab kept out of the scene, never live.
    Probe* templ = Get<Probe>(*scene, "Holder")._other;
    ASSERT_NE(templ, nullptr);
    EXPECT_EQ(templ->gameObject().Name(), "Crate");
    EXPECT_NE(&templ->scene(), scene);
    EXPECT_FALSE(templ->IsActiveAndEnabled());
    // The template's own references point inside the template, just as those of Left and Right
    // point inside their instances.
    EXPECT_EQ(templ->_other, templ->gameObject().transform().Find("Lid")->gameObject().GetComponent<Probe>());
    EXPECT_EQ(scene->Find("Crate"), nullptr);
}

// A model's parts come from its prefab, stay when an instance changes other
// renderer fields, and go along when a pool copies the object.
TEST_F(Loaded, ModelsKeepTheirPartsThroughPrefabsAndCopies) {
    Scene* scene = Load("model.json");
    ASSERT_NE(scene, nullptr) << errors.ToString();
    // Shared by the plain instance, the tinted one and the copy. A failed ASSERT leaves only this
    // lambda, so the test goes on; it also guards the two index accesses below.
    const auto expectCart = [](const Renderer& r) {
        ASSERT_EQ(r.Parts().size(), 2u);
        const RenderPart& body = r.Parts()[0];
        EXPECT_EQ(body.shape, PrimitiveShape::Cube);
        EXPECT_EQ(body.position, Vector3(0, 0.2f, 0));
        EXPECT_LT(Quaternion::Angle(body.rotation, Quaternion::Euler(0, 90, 0)), 1e-2f);
        EXPECT_EQ(body.size, Vector3(1, 0.4f, 2));
        EXPECT_EQ(body.color, Color(0.5f, 0.3f, 0.1f));
        const RenderPart& wheel = r.Parts()[1];
        EXPECT_EQ(wheel.shape, PrimitiveShape::Cylinder);
        EXPECT_FLOAT_EQ(wheel.swing, 10.f);
        EXPECT_FLOAT_EQ(wheel.spin, 90.f);
        EXPECT_EQ(wheel.color, Color::White()) << "a part left uncoloured is white";
        EXPECT_TRUE(r.KeepInSight());
        EXPECT_FLOAT_EQ(r.Bob(), 0.1f);
        EXPECT_EQ(r.LabelColor(), Color(0, 0, 1));
    };
    expectCart(Get<Renderer>(*scene, "Plain"));
    const Renderer& tinted = Get<Renderer>(*scene, "Tinted");
    expectCart(tinted);
    // The override colours the renderer, while expectCart has just shown that the body part keeps
    // its own colour.
    EXPECT_EQ(tinted.GetColor(), Color(1, 0, 0));
    EXPECT_EQ(tinted.Label(), "Red cart");
    EXPECT_EQ(Get<Renderer>(*scene, "Plain").Label(), "");

    GameObject& copy = CopyObject(Registry(), *scene->Find("Tinted"), *scene, nullptr);
    const Renderer* copied = copy.GetComponent<Renderer>();
    ASSERT_NE(copied, nullptr);
    expectCart(*copied);
    // The label exists only on the Tinted instance, so the copy must take its values from the
    // object in the scene, not from the prefab.
    EXPECT_EQ(copied->Label(), "Red cart");

    const Renderer& sign = Get<Renderer>(*scene, "Sign");
    EXPECT_EQ(sign.Shape(), PrimitiveShape::None);
    EXPECT_TRUE(sign.Decal());
    EXPECT_TRUE(sign.Parts().empty());
}

TEST_F(Loaded, AuthoringRulesFillFieldsOnLoad) {
    Scene* scene = Load("authoring.json");
    ASSERT_NE(scene, nullptr) << errors.ToString();
    // The rule gives Tractor a label equal to its object name, while Plough's different label is
    // left alone.
    EXPECT_EQ(Get<Probe>(*scene, "Tractor")._label, "Tractor");
    EXPECT_EQ(Get<Probe>(*scene, "Plough")._label, "kept");
}

// file, objectPath, field and prefab are compared exactly; message only has to occur somewhere in
// the reported text.
struct BadCase {
    const char* fixture;
    const char* file;  // the scene file the problem is reported in, relative to fixtures/
    const char* objectPath;
    const char* field;
    const char* message;
    const char* prefab;  // the prefab file it was found in, when inside an instance
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in BadCase's namespace.
// Without it a failure would show the parameter as raw bytes.
void PrintTo(const BadCase& c, std::ostream* out) { *out << c.fixture; }

// Each fixture must hold exactly one problem, since the test asserts a count of 1. For a problem
// inside an instance, file stays the scene and prefab names the inner file: the cycle is reported
// at Yard/A/B/CycleA, found in CycleB.json. Two instances of one prefab can also clash, as
// Shop/Left/Stock and Shop/Right/Stock do; the message for the one names the other.
const BadCase kBadCases[] = {
    {"bad_unknown_component.json", "bad_unknown_component.json", "Farm/Field", "components[0].type",
     "unknown component type \"Sprinkler\"", ""},
    {"bad_unknown_field.json", "bad_unknown_field.json", "Farm", "Renderer.sise", "unknown field", ""},
    {"bad_wrong_type.json", "bad_wrong_type.json", "Farm/Barn", "Renderer.size", "expected [x, y, z]", ""},
    {"bad_reference.json", "bad_reference.json", "Shop", "Probe._other", "no object \"Nowhere/Shelf\"", ""},
    {"bad_savable_names.json", "bad_savable_names.json", "Town/Bakery", "name", "\"Bakery\"", ""},
    {"bad_prefab_cycle.json", "bad_prefab_cycle.json", "Yard/A/B/CycleA", "prefab", "prefab cycle", "prefabs/CycleB.json"},
    {"bad_prefab_savable_names.json", "bad_prefab_savable_names.json", "Shop/Right/Stock", "name",
     "as \"Shop/Left/Stock\" does", "prefabs/SavingShelf.json"},
    {"bad_json.json", "bad_json.json", "", "", "not valid JSON", ""},
    {"bad_instance_name.json", "bad_instance_name.json", "Crate", "name", "a name must be a non-empty string", ""},
    {"bad_rule.json", "bad_rule.json", "Cart", "Probe._speed", "must not be negative", ""},
};

// The parameterized cases run as the suite EachKind/Refused. The plain TEST(Refused, ...) cases
// below form a suite of their own and do not use this class.
class Refused : public ::testing::TestWithParam<BadCase> {};

TEST_P(Refused, NamesFileObjectAndFieldAndLeavesNothing) {
    const BadCase& c = GetParam();
    Engine engine;
    SceneErrors errors;
    Scene* scene = LoadScene(engine, Registry(), {Fixture(c.fixture), "Bad", 1, {}, {}}, errors);
    EXPECT_EQ(scene, nullptr);
    EXPECT_TRUE(engine.Scenes().empty());
    ASSERT_EQ(errors.Count(), 1u) << errors.ToString();
    const SceneError& e = errors.All().front();
    EXPECT_EQ(e.file, Fixture(c.file));
    EXPECT_EQ(e.objectPath, c.objectPath);
    EXPECT_EQ(e.field, c.field);
    EXPECT_NE(e.message.find(c.message), std::string::npos) << e.message;
    EXPECT_EQ(e.prefab, *c.prefab ? Fixture(c.prefab) : std::string());
    if (*c.prefab) {
        EXPECT_NE(errors.ToString().find("(in prefab " + Fixture(c.prefab) + ")"), std::string::npos);
    }
    // Validation finds the same, line for line.
    EXPECT_EQ(ValidateSceneFile(Registry(), Fixture(c.fixture)).ToString(), errors.ToString());
}

INSTANTIATE_TEST_SUITE_P(EachKind, Refused, ::testing::ValuesIn(kBadCases),
                         [](const auto& info) {
                             // Drops the 4 characters of "bad_" and the 5 of ".json", 9 in all:
                             // bad_wrong_type.json has 19 characters, so 10 remain, "wrong_type",
                             // which becomes "wrongtype". A new fixture must follow this pattern
                             // and stay unique once its underscores are gone.
                             std::string name = info.param.fixture;
                             name = name.substr(4, name.size() - 9);  // bad_NAME.json
                             std::erase(name, '_');
                             return name;
                         });

TEST(Refused, ReportsEveryProblemOfAFile) {
    const SceneErrors errors = ValidateSceneFile(Registry(), Fixture("bad_many.json"));
    // Checking goes on after the first problem, and the order of the errors is fixed here as well.
    // Indexes count from 0, so _records[1]._fruits[0] is the first fruit of the second record.
    ASSERT_EQ(errors.Count(), 4u) << errors.ToString();
    EXPECT_EQ(errors.All()[0].field, "components[0].type");
    EXPECT_EQ(errors.All()[1].field, "Probe._count");
    EXPECT_EQ(errors.All()[2].field, "Probe._records[1]._probe");
    EXPECT_EQ(errors.All()[3].field, "Probe._records[1]._fruits[0]");
}

// Shapes of wrong data the format does not expect; each is refused with a
// message of its own, never by an exception escaping a step.
TEST(Refused, OddShapesAreProblemsNotExceptions) {
    // All of these parse as JSON; only their shape or values are wrong. 1e40 is too large for the
    // integer _count and 1e300 for the float _speed. The line breaks inside some raw strings are
    // plain JSON whitespace.
    const char* texts[] = {
        R"([])",
        R"({"objects": 3})",
        R"({"objects": [5], "extra": 1})",
        R"({"objects": [{"name": "", "active": "yes", "transform": [1, 2, 3]}]})",
        R"({"objects": [{"transform": {"position": [1, "2", 3], "turn": [0, 0, 0]}}]})",
        R"({"objects": [{"components": 3, "children": {}}]})",
        R"({"objects": [{"components": [7, {"type": 7}, {"type": "Probe", "fields": [], "x": 1}]}]})",
        R"({"objects": [{"components": [{"type": "Probe", "fields": {"_count": 1e40, "_speed": 1e300, "_numbers": {},
            "_record": [], "_fruit": 2, "_turn": [1, 2], "_tint": [1, 2, 3, 4, 5], "_other": {"prefab": 3}}}]}]})",
        R"({"objects": [{"prefab": 3}, {"prefab": "Missing"}, {"prefab": "Crate", "overrides": []}]})",
        R"({"objects": [{"prefab": "Crate", "overrides": {"Nope": {}, "Lid": {"components": {"Probe": 5, "Renderer": {}}},
            ".": 4}}]})",
        R"({"objects": [{"components": [{"type": "Probe", "fields": {"_other": {"prefab": "Missing"},
            "_target": {"prefab": "CycleA"}, "_point": {"path": "x"}}}]}]})",
    };
    // The process number keeps test processes running at the same time from overwriting each
    // other's file.
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("barnloop_odd_" + std::to_string(getpid()) + ".json")).string();
    for (const char* text : texts) {
        // The unnamed stream closes at the end of this statement, so the text is on disk before
        // LoadScene opens the file.
        std::ofstream(path) << text;
        Engine engine;
        SceneErrors errors;
        EXPECT_EQ(LoadScene(engine, Registry(), {path, "Odd", 1, Fixture("prefabs"), {}}, errors), nullptr) << text;
        EXPECT_TRUE(engine.Scenes().empty()) << text;
        EXPECT_FALSE(errors.Empty()) << text;
        EXPECT_EQ(errors.ToString().find("loading stopped"), std::string::npos) << errors.ToString();
    }
    std::filesystem::remove(path);
}

// Names are steps of reference paths and parts of record file names: a
// refused one is reported once (its object is not checked again under the
// stand-in name) and the scene is refused, on load as in validation.
TEST(Refused, NamesThatAreNoPathStepOrNoRecordFile) {
    struct Row {
        std::string objects;  // the scene's object list
        const char* objectPath;
        const char* field;
        const char* message;
    };
    // One byte over the limit of 128.
    const std::string tooLong(129, 'n');
    const Row rows[] = {
        {R"({"name": "Shop/Shelf", "components": [{"type": "Saver"}]}, {"name": "Shelf", "components": [{"type": "Saver"}]})",
         "", "objects[0].name", "cannot hold '/'"},
        {R"({"name": "Barn", "children": [{"name": "..", "components": [{"type": "Saver"}]}]})", "Barn",
         "children[0].name", "path step"},
        {R"({"name": "Bakery\u0000x", "components": [{"type": "Saver"}]}, {"name": "Bakery", "components": [{"type": "Saver"}]})",
         "", "objects[0].name", "NUL"},
        {R"({"name": "Line\nBreak"})", "", "objects[0].name", "control byte"},
        {R"({"name": ")" + tooLong + R"("})", "", "objects[0].name", "at most 128 bytes"},
        {R"({"prefab": "Crate", "name": "a/b"})", "Crate", "name", "cannot hold '/'"},
        {R"({"name": "preferences.json", "components": [{"type": "Saver"}]})", "preferences.json", "name",
         "preference store"},
        {R"({"name": "Pile.tmp-abcdef", "components": [{"type": "Saver"}]})", "Pile.tmp-abcdef", "name", "temporary"},
        {R"({"name": "Pile.corrupt", "components": [{"type": "Saver"}]})", "Pile.corrupt", "name", "corrupt"},
    };
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("barnloop_names_" + std::to_string(getpid()) + ".json")).string();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.objects.substr(0, 80));
        std::ofstream(path) << R"({"objects": [)" << row.objects << "]}";
        Engine engine;
        SceneErrors errors;
        EXPECT_EQ(LoadScene(engine, Registry(), {path, "Names", 1, Fixture("prefabs"), {}}, errors), nullptr);
        ASSERT_EQ(errors.Count(), 1u) << errors.ToString();
        const SceneError& e = errors.All().front();
        EXPECT_EQ(e.file, path);
        EXPECT_EQ(e.objectPath, row.objectPath);
        EXPECT_EQ(e.field, row.field);
        EXPECT_NE(e.message.find(row.message), std::string::npos) << e.message;
        EXPECT_EQ(ValidateSceneFile(Registry(), path, Fixture("prefabs")).ToString(), errors.ToString());
    }
    std::filesystem::remove(path);
}

// Whatever a scene echoes back, its error line stays short.
TEST(Refused, ProblemLinesCutWhatTheyQuote) {
    SceneErrors errors;
    const std::string huge(5'000'000, 'v');
    errors.Add("level.json", "Farm/" + huge, "Probe." + huge, "expected [x, y, z], got " + huge);
    const std::string line = errors.All().front().ToString();
    EXPECT_LT(line.size(), 4000u);
    // rfind with position 0 tests only the start of the line, so this checks for a prefix.
    EXPECT_EQ(line.rfind("level.json: Farm/vvv", 0), 0u);
    // "expected [x, y, z], got " has 24 characters, and with the 5,000,000 of huge the message had
    // 5,000,024 bytes before it was cut.
    EXPECT_NE(line.find("(5000024 bytes)"), std::string::npos) << "the message says how long it was";
}

}  // namespace
