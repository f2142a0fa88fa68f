// barnloop validate FILE...: checks scene files as a load would, keeps nothing.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Command.h"
#include "frame/GameComponents.h"
#include "platform/core/Engine.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneManager.h"

namespace {

struct ValidateOptions {
    std::vector<std::string> files;
};

int RunValidate(const ValidateOptions& options) {
    engine::ComponentRegistry registry;
    RegisterGameComponents(registry);
    engine::Engine engine;
    engine::SceneManager manager(engine, registry, {});
    std::size_t problems = 0;
    for (const std::string& file : options.files) {
        const engine::SceneErrors errors = manager.Validate(file);
        for (const engine::SceneError& e : errors.All()) std::fprintf(stderr, "%s\n", e.ToString().c_str());
        if (errors.Empty()) std::printf("%s: ok\n", file.c_str());
        problems += errors.Count();
    }
    return problems == 0 ? 0 : kBadSceneDataExit;
}

}  // namespace

Command AddValidateCommand(CLI::App& app) {
    auto options = std::make_shared<ValidateOptions>();
    CLI::App* sub = app.add_subcommand("validate", "Check scene files; exit 0 when all are fine, 2 otherwise");
    sub->add_option("files", options->files, "scene files")->required();
    return {sub, [options] { return RunValidate(*options); }};
}
