/*
 * Turns a manifest into a list of scenes addressed by position, and swaps the live scene for a
 * newly built one. Each load starts in Begin and, when the build succeeds, ends in SwitchTo; they
 * differ in whether the build runs at once, at the end of the frame or in slices over several
 * frames. Deferred loads report failure through Refused, while LoadSceneNow hands its errors to
 * the caller and raises no failure event. Work queued on the engine carries a copy of alive_ and
 * does nothing once the manager is gone.
 */
#include "platform/scene/SceneManager.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/container/Container.h"
#include "platform/core/Engine.h"
#include "platform/persistence/AtomicFile.h"
#include "platform/scene/JsonText.h"
#include "platform/scene/SceneLoader.h"

namespace engine {

// Expects an empty `errors`: the final test looks at the whole list, so entries left by an earlier
// call also make the result nullopt.
std::optional<SceneManifest> SceneManifest::Load(const std::string& path, SceneErrors& errors) {
    std::string error;
    const std::optional<std::string> text = ReadBoundedFile(path, MaxSceneFileBytes, error);
    if (!text) {
        errors.Add(path, "", "", error);
        return std::nullopt;
    }
    nlohmann::json document;
    if (!ParseJsonText(*text, document, error)) {
        errors.Add(path, "", "", error);
        return std::nullopt;
    }
    if (!document.is_object() || !document.contains("scenes") ||
        !document["scenes"].is_array()) {
        errors.Add(path, "", "", "a manifest is {\"scenes\": [{\"name\": NAME, \"file\": FILE}, ...]}");
        return std::nullopt;
    }
    const std::filesystem::path directory = std::filesystem::path(path).parent_path();
    SceneManifest manifest;
    const auto& scenes = document["scenes"];
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        const auto& entry = scenes[i];
        const std::string field = "scenes[" + std::to_string(i) + "]";
        // Presence is tested before access because operator[] on a const json object must not be
        // given a missing key. The size test refuses extra keys. A bad entry is skipped only to
        // report the remaining ones too; the manifest is then refused, so positions in an accepted
        // one match the build indices.
        if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string() || !entry.contains("file") ||
            !entry["file"].is_string() || entry.size() != 2) {
            errors.Add(path, "", field, "expected {\"name\": NAME, \"file\": FILE}");
            continue;
        }
        // "levels/scenes.json" with "farm.json" gives "levels/farm.json"; an absolute file
        // replaces the directory.
        const std::string file = (directory / entry["file"].get<std::string>()).string();
        // A scene that is there but no file the game could read (a device, a pipe, a huge file) is
        // refused now, not when its level is opened; a missing one is refused when it is loaded.
        std::error_code ec;
        if (std::filesystem::exists(file, ec)) {
            std::string problem;
            // file_size returns the largest uintmax_t on error, so a file whose size can't be read
            // is refused as too large.
            if (!std::filesystem::is_regular_file(file, ec)) problem = "is not a regular file";
            else if (std::filesystem::file_size(file, ec) > MaxSceneFileBytes)
                problem = "is larger than " + std::to_string(MaxSceneFileBytes) + " bytes, the most a scene file may have";
            if (!problem.empty()) errors.Add(file, "", "", problem + " (named by " + field + " of " + path + ")");
        }
        manifest.scenes.push_back({entry["name"].get<std::string>(), file});
    }
    if (manifest.scenes.empty()) errors.Add(path, "", "scenes", "no boot scene (build index 0)");
    if (!errors.Empty()) return std::nullopt;
    return manifest;
}

SceneManager::SceneManager(Engine& engine, const ComponentRegistry& registry, SceneManifest manifest)
    : engine_(engine), registry_(registry), manifest_(std::move(manifest)) {}

SceneManager::~SceneManager() { *alive_ = false; }

std::unique_ptr<SceneBuild> SceneManager::Begin(std::int32_t buildIndex, SceneErrors& errors) {
    if (buildIndex < 0 || buildIndex >= SceneCount()) {
        errors.Add("", "", "", "no scene has build index " + std::to_string(buildIndex));
        return nullptr;
    }
    const SceneManifest::Entry& entry = manifest_.scenes[static_cast<std::size_t>(buildIndex)];
    SceneLoadRequest request{entry.file, entry.name, buildIndex, {}, [this](Container& c) { c.BindInstance(*this); }};
    return std::make_unique<SceneBuild>(engine_, registry_, std::move(request));
}

bool SceneManager::LoadSceneNow(std::int32_t buildIndex, SceneErrors& errors) {
    std::unique_ptr<SceneBuild> build = Begin(buildIndex, errors);
    if (!build) return false;
    build->RunToEnd();
    errors.Append(build->Errors());
    Scene* scene = build->TakeScene();
    if (!scene) return false;
    SwitchTo(*scene);
    return true;
}

void SceneManager::LoadScene(std::int32_t buildIndex) {
    // Deferred because the switch unloads live scenes, possibly the caller's own. The index is
    // checked only then, so a bad one shows up in LoadFailedEvent.
    engine_.AtEndOfFrame([this, alive = alive_, buildIndex] {
        if (!*alive) return;
        SceneErrors errors;
        if (!LoadSceneNow(buildIndex, errors)) Refused(buildIndex, errors);
    });
}

std::shared_ptr<AsyncSceneLoad> SceneManager::LoadSceneAsync(std::int32_t buildIndex, std::size_t stepsPerFrame) {
    auto load = std::make_shared<AsyncSceneLoad>();
    load->buildIndex_ = buildIndex;
    load->build_ = Begin(buildIndex, load->errors_);
    if (!load->build_) {
        load->failed_ = true;
        load->done_ = true;
        // The handle comes back already done and failed, but the event waits for the end of the
        // frame, which lets the caller store the handle first. The captured `load` keeps it alive
        // if the caller drops it.
        engine_.AtEndOfFrame([this, alive = alive_, load] {
            if (*alive) Refused(load->buildIndex_, load->errors_);
        });
        return load;
    }
    engine_.AtEndOfFrame([this, alive = alive_, load, stepsPerFrame] {
        if (*alive) Pump(load, stepsPerFrame);
    });
    return load;
}

void SceneManager::Pump(std::shared_ptr<AsyncSceneLoad> load, std::size_t stepsPerFrame) {
    SceneBuild& build = *load->build_;
    // At least one step runs per call, or a stepsPerFrame of 0 would requeue forever. With 32, up
    // to 32 steps run, fewer if the build finishes.
    for (std::size_t i = 0; i < std::max<std::size_t>(stepsPerFrame, 1) && build.Step(); ++i) {
    }
    load->progress_ = build.Progress();
    if (!build.Finished()) {
        // Queued from the end-of-frame step, this runs at the end of the next frame.
        engine_.AtEndOfFrame([this, alive = alive_, load, stepsPerFrame] {
            if (*alive) Pump(load, stepsPerFrame);
        });
        return;
    }
    // Errors and scene are taken before reset(), which ends the life of `build` and would drop an
    // untaken scene. done_ is set before the events, so their handlers see a finished load.
    load->errors_.Append(build.Errors());
    Scene* scene = build.TakeScene();
    load->build_.reset();
    load->done_ = true;
    if (!scene) {
        load->failed_ = true;
        Refused(load->buildIndex_, load->errors_);
        return;
    }
    SwitchTo(*scene);
    load->progress_ = 1.f;
}

// Handlers must copy the errors to keep them: LoadScene passes a local list.
void SceneManager::Refused(std::int32_t buildIndex, const SceneErrors& errors) {
    engine_.Trace().Emit(trace::SceneRefused, {{"index", buildIndex}, {"problems", errors.Count()}});
    LoadFailedEvent.Invoke(errors);
}

void SceneManager::SwitchTo(Scene& scene) {
    // Collected first, so the walk over the engine's scenes is over before unloading starts.
    // Scenes that aren't live, such as one another load is still building, are left alone.
    std::vector<Scene*> leaving;
    for (const auto& s : engine_.Scenes()) {
        if (s.get() != &scene && s.get() != survivors_ && s->IsLive()) leaving.push_back(s.get());
    }
    for (Scene* s : leaving) engine_.UnloadScene(*s);
    // Set before Awaken, so waking components already see the new scene as active.
    active_ = &scene;
    engine_.Trace().Emit(trace::SceneLoaded, {{"scene", scene.Name()}, {"index", scene.BuildIndex()}});
    scene.Awaken();
    SceneLoadedEvent.Invoke(scene);
}

Scene& SceneManager::SurvivorScene() {
    if (!survivors_) {
        // Made on first use; -1 lies outside the manifest's range, which starts at 0.
        survivors_ = &engine_.CreateScene("DontDestroyOnLoad", -1);
        survivors_->Awaken();
    }
    return *survivors_;
}

void SceneManager::DontDestroyOnLoad(GameObject& object) {
    GameObject& root = object.transform().Root().gameObject();
    Scene& survivors = SurvivorScene();
    // An object already among the survivors stays put, so repeated calls are harmless.
    if (&root.scene() != &survivors) root.scene().MoveRootObject(root, survivors);
}

SceneErrors SceneManager::Validate(const std::string& file) {
    // The manager is bound as in a real load, so components that inject it resolve here too.
    return ValidateSceneFile(registry_, file, {}, [this](Container& c) { c.BindInstance(*this); });
}

}  // namespace engine
