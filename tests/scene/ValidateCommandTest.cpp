#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "platform/scene/SceneManager.h"
#include "scene/TestComponents.h"

namespace {

struct Outcome {
    int status = -1;
    std::vector<std::string> lines;
};

Outcome Validate(const std::vector<std::string>& files, const std::string& options = {}) {
    std::string command = std::string(BARNLOOP_BIN_DIR) + "/barnloop validate " + options;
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
    EXPECT_EQ(broken.lines[1].rfind(fixtures + "prefabs/Scarecrow.json: Scarecrow: Renderer.sise: unknown field", 0), 0u) << broken.lines[1];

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
        {"bad_prefab_cycle.json", Fixture("prefabs/CycleB.json") + ": Yard/A/B/CycleA: prefab: prefab cycle"},
        {"bad_json.json", Fixture("bad_json.json") + ": not valid JSON"},
        {"bad_game_reference.json",
         Fixture("bad_game_reference.json") + ": Level/Installers: BindInstaller._player: reference to nothing"},
        {"bad_game_savable_names.json",
         Fixture("bad_game_savable_names.json") + ": Yard/Player: name: \"Player\" also names \"Player\""},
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

TEST(ValidateCommand, AMissingFileIsAProblemNotACrash) {
    const Outcome run = Validate({Fixture("no_such_scene.json")});
    EXPECT_EQ(run.status, 2);
    ASSERT_EQ(run.lines.size(), 1u);
    EXPECT_NE(run.lines[0].find("cannot read the file"), std::string::npos) << run.lines[0];
}

}  // namespace
