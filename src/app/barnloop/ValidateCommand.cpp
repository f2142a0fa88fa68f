// barnloop validate [FILE...] [--scenes MANIFEST]: checks scene files as a load
// would, keeps nothing. Without files it checks every scene the manifest lists
// (the game's own by default), and with each scene the prefabs it uses, as a
// load builds them.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Command.h"
#include "Manifest.h"
#include "frame/GameComponents.h"
#include "platform/core/Engine.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneManager.h"

namespace {

struct ValidateOptions {
    std::vector<std::string> files;
    std::string scenes;
};

// The files to check: those named, else the manifest's, each once.
std::optional<std::vector<std::string>> FilesToCheck(const ValidateOptions& options, std::size_t& problems) {
    if (!options.files.empty()) return options.files;
    engine::SceneErrors errors;
    const std::string path = options.scenes.empty() ? DefaultManifest() : options.scenes;
    const std::optional<engine::SceneManifest> manifest = engine::SceneManifest::Load(path, errors);
    if (!manifest) {
        for (const engine::SceneError& e : errors.All()) std::fprintf(stderr, "%s\n", e.ToString().c_str());
        problems += errors.Count();
        return std::nullopt;
    }
    std::vector<std::string> files;
    std::set<std::string> seen;
    for (const auto& scene : manifest->scenes) {
        const std::string file = std::filesystem::path(scene.file).lexically_normal().string();
        if (seen.insert(file).second) files.push_back(file);
    }
    return files;
}

int RunValidate(const ValidateOptions& options) {
    std::size_t problems = 0;
    const std::optional<std::vector<std::string>> files = FilesToCheck(options, problems);
    if (!files) return kBadSceneDataExit;
    engine::ComponentRegistry registry;
    RegisterGameComponents(registry);
    engine::Engine engine;
    engine::SceneManager manager(engine, registry, {});
    for (const std::string& file : *files) {
        const engine::SceneErrors errors = manager.Validate(file);
        for (const engine::SceneError& e : errors.All()) std::fprintf(stderr, "%s\n", e.ToString().c_str());
        // Flushed, so that "ok" and problem lines keep the files' order in one pipe.
        if (errors.Empty()) std::printf("%s: ok\n", file.c_str());
        std::fflush(stdout);
        problems += errors.Count();
    }
    return problems == 0 ? 0 : kBadSceneDataExit;
}

}  // namespace

Command AddValidateCommand(CLI::App& app) {
    auto options = std::make_shared<ValidateOptions>();
    CLI::App* sub = app.add_subcommand("validate", "Check scene files; exit 0 when all are fine, 2 otherwise");
    sub->add_option("files", options->files, "scene files (default: every scene of the manifest)");
    sub->add_option("--scenes", options->scenes, "scene manifest whose scenes to check when no file is named")
        ->check(CLI::ExistingFile);
    return {sub, [options] { return RunValidate(*options); }};
}
