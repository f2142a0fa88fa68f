#include <gtest/gtest.h>

#include <sys/wait.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "frame/GameComponents.h"
#include "platform/core/Engine.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneManager.h"
#include "scene/TestComponents.h"
#include "support/TemporaryDataDirectory.h"

namespace {

struct Outcome {
    int status = -1;
    std::vector<std::string> lines;
};

// Address space for one validation run: far more than any scene needs, far less than
// building what an absurd count asks for. The sanitizers reserve terabytes of shadow
// memory, so their builds run without the cap.
#if defined(__SANITIZE_ADDRESS__)
constexpr const char* kMemoryCap = "";
#else
constexpr const char* kMemoryCap = "ulimit -v 2000000; ";
#endif

Outcome Validate(const std::vector<std::string>& files, const std::string& options = {}) {
    std::string command =
        std::string(kMemoryCap) + std::string(BARNLOOP_BIN_DIR) + "/barnloop validate " + options;
    for (const std::string& f : files) command += " '" + f + "'";
    Outcome run;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return run;
    std::string output;
    char buffer[4096];
    while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    const int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) run.lines.push_back(line);
    return run;
}

using scenetest::Fixture;

// Every scene the game can open, as levels/scenes.json lists them.
TEST(ValidateCommand, AcceptsTheShippedScenes) {
    engine::SceneErrors errors;
    const auto manifest = engine::SceneManifest::Load(std::string(BARNLOOP_SOURCE_DIR) + "/levels/scenes.json", errors);
    ASSERT_TRUE(manifest) << errors.ToString();
    ASSERT_GE(manifest->scenes.size(), 2u) << "the boot scene and at least one level";
    std::vector<std::string> files, expected;
    for (const auto& scene : manifest->scenes) {
        files.push_back(scene.file);
        expected.push_back(scene.file + ": ok");
    }
    const Outcome run = Validate(files);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.lines, expected);
}

// Without files: every scene of the manifest, the game's own by default, each
// with the prefabs it uses.
TEST(ValidateCommand, WithoutFilesChecksTheManifestsScenesAndTheirPrefabs) {
    const Outcome shipped = Validate({});
    EXPECT_EQ(shipped.status, 0);
    ASSERT_GE(shipped.lines.size(), 2u);
    for (const std::string& line : shipped.lines) EXPECT_TRUE(line.ends_with(".json: ok")) << line;
    EXPECT_TRUE(shipped.lines[0].ends_with("levels/boot.json: ok")) << shipped.lines[0];

    const std::string fixtures = std::string(BARNLOOP_SOURCE_DIR) + "/tests/app/fixtures/";
    const Outcome broken = Validate({}, "--scenes " + fixtures + "prefab_scenes.json");
    EXPECT_EQ(broken.status, 2);
    ASSERT_EQ(broken.lines.size(), 2u);
    EXPECT_TRUE(broken.lines[0].ends_with("levels/boot.json: ok")) << broken.lines[0];
    EXPECT_EQ(broken.lines[1].rfind(fixtures + "yard.json: Scarecrow: Renderer.sise: unknown field", 0), 0u) << broken.lines[1];
    EXPECT_TRUE(broken.lines[1].ends_with("(in prefab " + fixtures + "prefabs/Scarecrow.json)")) << broken.lines[1];

    const Outcome missing = Validate({}, "--scenes " + fixtures + "no_such_manifest.json");
    EXPECT_EQ(missing.status, 2);
}

TEST(ValidateCommand, OneLinePerProblemAndStatusTwo) {
    struct Case {
        std::string file;
        std::string expected;  // the start of the line: file, object path, field
    };
    const std::vector<Case> cases = {
        {"bad_unknown_component.json", Fixture("bad_unknown_component.json") + ": Farm/Field: components[0].type: "},
        {"bad_unknown_field.json", Fixture("bad_unknown_field.json") + ": Farm: Renderer.sise: unknown field"},
        {"bad_wrong_type.json", Fixture("bad_wrong_type.json") + ": Farm/Barn: Renderer.size: "},
        {"bad_prefab_cycle.json", Fixture("bad_prefab_cycle.json") + ": Yard/A/B/CycleA: prefab: prefab cycle"},
        {"bad_json.json", Fixture("bad_json.json") + ": not valid JSON"},
        {"bad_game_reference.json",
         Fixture("bad_game_reference.json") + ": Level/Installers: BindInstaller._player: reference to nothing"},
        {"bad_game_savable_names.json",
         Fixture("bad_game_savable_names.json") + ": Yard/Player: name: \"Player\" keeps its record in the save file \"Player\""},
    };
    std::vector<std::string> files;
    for (const Case& c : cases) files.push_back(Fixture(c.file));
    const Outcome run = Validate(files);
    EXPECT_EQ(run.status, 2);
    ASSERT_EQ(run.lines.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(run.lines[i].rfind(cases[i].expected, 0), 0u) << run.lines[i];
    }
}

// Data the game cannot hold (counts that would make millions of objects, sizes and
// speeds that overflow the mesh, references the components dereference left empty,
// fabrics without inputs): one line per field, at once, in bounded memory.
TEST(ValidateCommand, RefusesValuesBeyondTheLimitsOfTheirFields) {
    const std::string file = Fixture("bad_game_limits.json");
    const auto started = std::chrono::steady_clock::now();
    const Outcome run = Validate({file});
    const auto took = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(run.status, 2);
    EXPECT_LT(took, std::chrono::seconds(20));
    std::vector<std::string> reported;
    for (const std::string& line : run.lines) {
        ASSERT_EQ(line.rfind(file + ": ", 0), 0u) << line;
        const std::string rest = line.substr(file.size() + 2);
        const auto field = rest.find(": ", rest.find(": ") + 2);
        reported.push_back(rest.substr(0, field));
    }
    std::vector<std::string> expected = {
        "Installers: ConsumablesPoolBreadFabricInstaller._poolInitialSize",
        "Installers: ConsumablesPoolBreadFabricInstaller._moneyPoolInitialSize",
        "Player: PlayerGatherer._stack._startPoint",
        "Player: PlayerGatherer._moneyNotifications[0]",
        "Player: PlayerGatherer._cathingAnimationLayerIndex",
        "Main Camera: DirectCamera._target",
        "Bakery: BreadFabric._inputStorageInfos",
        "Mill: FlourFabric._inputStorageInfos[0]._recourcesAmountFromInput",
        "Pile: MoneyStorage._initCount",
        "Ground: NavMeshSurface.size",
        "Far: NavMeshSurface.size",
        "Scaled: transform.scale",
        "Stretched: NavMeshSurface.size",
        "Walker: NavMeshAgent.speed",
        "Gate: ConsumerGenerator._maxCount",
        "Gate: ConsumerGenerator._defaultSpawnCount",
        "Orders: OrderGenerator._maxRecourceCount",
    };
    std::sort(reported.begin(), reported.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(reported, expected);
}

// Nesting that would overflow the stack in whatever recurses over the document
// (expanding children, copying values, printing them into a message) is refused
// from the text, before any of it runs.
TEST(ValidateCommand, RefusesNestingBeyondItsDepthBeforeRecursing) {
    testsupport::TemporaryDirectory scratch("barnloop-nesting");
    auto repeat = [](const std::string& text, std::size_t n) {
        std::string out;
        out.reserve(text.size() * n);
        for (std::size_t i = 0; i < n; ++i) out += text;
        return out;
    };
    auto field = [](const std::string& name, const std::string& value) {
        return R"({"objects": [{"name": "Shop", "components": [{"type": "Storage", "fields": {")" + name + "\": " +
               value + "}}]}]}";
    };
    struct Case {
        const char* name;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"children", R"({"objects": [)" + repeat(R"({"name": "A", "children": [)", 5000) + repeat("]}", 5000) + "]}"},
        {"array", field("_usagePositions", repeat("[", 65000) + repeat("]", 65000))},
        {"value", field("_timeOffset", repeat(R"({"a": )", 130000) + "1" + repeat("}", 130000))},
    };
    std::vector<std::string> files;
    for (const Case& c : cases) {
        files.push_back((scratch.Path() / (std::string(c.name) + ".json")).string());
        std::ofstream(files.back()) << c.text;
    }
    const Outcome run = Validate(files);
    EXPECT_EQ(run.status, 2);
    ASSERT_EQ(run.lines.size(), files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        EXPECT_EQ(run.lines[i].rfind(files[i] + ": nested deeper than 64 levels", 0), 0u) << run.lines[i];
    }
}

TEST(ValidateCommand, RefusesAListLongerThanItsFieldAllowsAndAChainOfPrefabsTooDeep) {
    testsupport::TemporaryDirectory scratch("barnloop-lengths");
    const std::filesystem::path prefabs = scratch.Path() / "prefabs";
    std::filesystem::create_directories(prefabs);
    // Link0 holds Link1, which holds Link2, … down to Link11.
    for (int i = 0; i < 12; ++i) {
        const std::string inner = i < 11 ? R"(, "children": [{"prefab": "Link)" + std::to_string(i + 1) + "\"}]" : "";
        std::ofstream(prefabs / ("Link" + std::to_string(i) + ".json"))
            << R"({"object": {"name": "Link)" << i << "\"" << inner << "}}";
    }
    std::string nulls = "null";
    for (int i = 1; i < 20000; ++i) nulls += ", null";
    const std::string file = (scratch.Path() / "long.json").string();
    std::ofstream(file) << R"({"objects": [{"name": "Shop", "components": [{"type": "Storage", "fields": {"_usagePositions": [)"
                        << nulls << R"(]}}]}, {"prefab": "Link0"}]})";
    const Outcome run = Validate({file});
    EXPECT_EQ(run.status, 2);
    ASSERT_EQ(run.lines.size(), 2u);
    EXPECT_NE(run.lines[0].find(": prefab: prefabs nested more than 8 deep"), std::string::npos) << run.lines[0];
    EXPECT_EQ(run.lines[1].rfind(file + ": Shop: Storage._usagePositions: a list of 20000 entries; at most 10000", 0), 0u)
        << run.lines[1];
}

// Record owners are checked by the file each will really write: shelves by
// name + item class + scene (two kinds of shelf may share a name, two shelves
// of one kind may not), piles and buy places by name + scene, the wallet by
// name alone, a fabric's station by name + "fabric" + scene; and
// none may be a name that leaves the data directory or is one of its own files.
// The game refuses such a level the same way, line for line.
TEST(ValidateCommand, RecordOwnersAreCheckedByTheFileTheyWillWrite) {
    const std::string file = Fixture("bad_game_record_files.json");
    const std::vector<std::string> expected = {
        file + ": Shop: children[0].name: a name cannot hold '/'",
        file + ": objects[6].name: a name cannot hold a NUL",
        file + ": Yard/Shelf: name: \"Shelf\" keeps its record in the save file "
               "\"ShelfCarriedWheatbad_game_record_files\", as \"Shop/Shelf\" does",
        file + ": Pilebad_game_record_files: name: \"Pilebad_game_record_files\" keeps its record in the save file "
               "\"Pilebad_game_record_files\", as \"Pile\" does",
        file + ": preferences.json: name: its record file would be \"preferences.json\", which is the file of the "
               "preference store",
        file + ": Millfabricbad_game_record_files: name: \"Millfabricbad_game_record_files\" keeps its record in the "
               "save file \"Millfabricbad_game_record_files\", as \"Mill\" does",
        file + ": Yard/Bakery: name: \"Bakery\" keeps its record in the save file \"Bakerybad_game_record_files\", "
               "as \"Bakery\" does",
    };
    const Outcome run = Validate({file});
    EXPECT_EQ(run.status, 2);
    ASSERT_EQ(run.lines.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(run.lines[i].rfind(expected[i], 0), 0u) << run.lines[i];

    engine::ComponentRegistry registry;
    RegisterGameComponents(registry);
    engine::Engine engine;
    engine::SceneErrors errors;
    EXPECT_EQ(engine::LoadScene(engine, registry, {file, "bad_game_record_files", 1, {}, {}}, errors), nullptr);
    std::string lines;
    for (const std::string& line : run.lines) lines += line + "\n";
    EXPECT_EQ(errors.ToString(), lines);
}

// A name megabytes long is refused in a line a person can read.
TEST(ValidateCommand, AHugeNameIsCutInItsLine) {
    const std::string path = ::testing::TempDir() + "barnloop_huge_name_" + std::to_string(getpid()) + ".json";
    std::ofstream(path) << R"({"objects": [{"name": ")" << std::string(10'000'000, 'n')
                        << R"(", "components": [{"type": "PlayerGatherer", "fields": {"_animator": "Spot", "_stack": {"_startPoint": "Spot"}}}]},)"
                        << R"({"name": "Spot", "components": [{"type": "Animator"}]}]})";
    const Outcome run = Validate({path});
    std::remove(path.c_str());
    EXPECT_EQ(run.status, 2);
    ASSERT_EQ(run.lines.size(), 1u);
    EXPECT_LT(run.lines[0].size(), 400u);
    EXPECT_NE(run.lines[0].find("objects[0].name: a name may have at most 128 bytes"), std::string::npos)
        << run.lines[0].substr(0, 400);
    EXPECT_NE(run.lines[0].find("has 10000000"), std::string::npos) << run.lines[0].substr(0, 400);
}

TEST(ValidateCommand, AMissingFileIsAProblemNotACrash) {
    const Outcome run = Validate({Fixture("no_such_scene.json")});
    EXPECT_EQ(run.status, 2);
    ASSERT_EQ(run.lines.size(), 1u);
    EXPECT_NE(run.lines[0].find("cannot read the file"), std::string::npos) << run.lines[0];
}

}  // namespace
