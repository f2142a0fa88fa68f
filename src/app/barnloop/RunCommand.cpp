// barnloop [--headless] [--level N] [--seconds S] [--seed K] [--input FILE] [--record FILE]
//          [--trace FILE] [--data-dir DIR] [--scenes FILE] [--analytics-log FILE]
//          [--cheats] [--fps] [--ads none|test]: runs the game.
//
// The game starts in the boot scene, which opens the level the preference
// store names (--level forces one). A headless run steps a fixed 1/60 s as fast
// as it can for S seconds of game time, fed by the input script, then closes
// the game as a player would (the level is unloaded, records and preferences
// are written) and prints what happened; its last stdout line is one JSON
// object with level, scene, frames, game_seconds, wall_seconds, money, the
// count of each trace event, and whether everything was saved (saved,
// failed_writes, unsaved: the records that could not be written). A data
// directory that cannot be written is reported at start; the game plays on. A
// write that fails is tried again until it goes through (and once more when the
// game closes); a run that ends with records unwritten names them and ends with
// exit status 1. A data directory another game holds is refused at once, with
// exit status 1 and the other game's process id. An exception out of a frame stops the game: the engine logs it (and
// the analytics reporter sends it as an error), the game closes as above, and
// the run ends with exit status 3. Nothing of the wall clock reaches the game or the trace: the same
// seed, input and data give the same trace, byte for byte.
//
// Without --headless, in a build with the windowed client and a display, the
// game runs in a window instead: stepped with the measured frame time until the
// window is closed (or S seconds of game time, when given), fed by the window's
// pointer and keys, or by the input script when one is given. Without either
// the run falls back to headless and says so on stderr.
//
// --record FILE writes the input that reached the game, frame by frame, as a
// script (levels/README-input.md) with how the run went: its seed and forced
// level, each frame's time step when a window measured them, the clock at start
// and at exit, and a digest of the data directory at start. --input of that file
// replays it headless with the same steps, clock, seed and level, so the same
// starting saves give the same trace; a --seed, --level or --seconds that says
// otherwise is refused, and a data directory that differs from the recorded one
// is warned about (the replay may go another way).
//
// --ads test installs the test advertisement service (frame/ads/AdService.h):
// the controls that pay with an advertisement show, and one plays as a card
// counting down 3 s. By default (none) they stay hidden.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "Command.h"
#include "Manifest.h"
#include "RunSummary.h"
#include "analytics/AnalyticsConfig.h"
#include "analytics/AnalyticsOutput.h"
#include "app/OptionChecks.h"
#include "cheats/DebugPanel.h"
#include "frame/GameComponents.h"
#include "frame/boot/Preload.h"
#include "frame/level/InvariantCheck.h"
#include "frame/save/Saver.h"
#include "gatherers/PlayerGatherer.h"
#include "movement/Player.h"
#include "platform/audio/SoundSettings.h"
#include "platform/core/Engine.h"
#include "platform/input/InputRecorder.h"
#include "platform/input/InputScript.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/persistence/AtomicFile.h"
#include "platform/persistence/BackgroundWriter.h"
#include "platform/persistence/Clock.h"
#include "platform/persistence/DataDirectory.h"
#include "platform/persistence/PreferenceStore.h"
#include "platform/physics/TriggerWorld.h"
#include "platform/random/Random.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneManager.h"
#include "frame/ads/AdService.h"

#ifdef BARNLOOP_WITH_CLIENT
#include "client/FocusPause.h"
#include "client/SoundPlayer.h"
#include "client/GameWindow.h"
#endif

namespace {

constexpr float kFixedStep = 1.f / 60.f;
constexpr double kDefaultSeconds = 60.0;

struct RunOptions {
    bool headless = false;
    std::optional<std::int32_t> level;
    std::optional<double> seconds;
    std::uint64_t seed = 1;
    std::string input;
    std::string record;
    std::string trace;
    std::optional<std::string> dataDir;
    std::string scenes;
    std::string analyticsLog;
    bool cheats = false;
    bool fps = false;
    std::string ads = "none";
    bool mute = false;
    // Given on the command line, not defaulted (a recording's replay refuses a different one).
    bool seedGiven = false;
};

int Refuse(const std::string& message) {
    std::fprintf(stderr, "barnloop: %s\n", message.c_str());
    return kBadSceneDataExit;
}

template <class T>
T* FindComponent(const engine::Engine& engine) {
    for (const auto& scene : engine.Scenes()) {
        for (const auto& object : scene->Objects()) {
            if (T* found = object->GetComponent<T>()) return found;
        }
    }
    return nullptr;
}

// The frames of a windowed run: steps until the window closes, calling
// beforeStep (when set) before each step and stopping early once `stop` says so.
// Empty when the run is headless.
using WindowLoop = std::function<void(engine::Engine&, std::function<void()> beforeStep, std::function<bool()> stop,
                                      engine::InputRecorder* recorder)>;

struct Outcome {
    std::int32_t level = 0;
    std::string scene;
    std::uint64_t frames = 0;
    double gameSeconds = 0.0;
    std::optional<std::int32_t> money;
    bool refused = false;
    std::optional<std::string> error;  // what stopped the game, when something did
    double worstFrameSeconds = 0.0;  // wall time of the slowest headless step; reported, never fed to the game
    std::optional<engine::InputScript> recording;  // with --record: what reached the game
};

// The game proper: from the boot scene to closing the level.
Outcome Play(const RunOptions& options, const engine::SceneManifest& manifest, const engine::InputScript* script,
             RunSummary& summary, engine::SceneErrors& problems, const WindowLoop& window,
             std::optional<engine::RecordedRun> record) {
    Outcome outcome;
    engine::Engine engine;
    if (InvariantCheck::WantedByDefault()) InvariantCheck::Install(engine);
    engine.Trace().SetSink(&summary.Stream());
    AnalyticsOutput::Attach(&engine);
    engine::Preferences().FlushAtEndOfFrames(&engine);
    engine::SharedWriter().CommitAtEndOfFrames(&engine);
    {
        engine::TriggerWorld triggers(engine);
        engine::NavigationWorld navigation(engine);
        engine::ComponentRegistry registry;
        RegisterGameComponents(registry);
        engine::SceneManager manager(engine, registry, manifest);
        manager.LoadFailedEvent.Subscribe([&](const engine::SceneErrors& errors) {
            outcome.refused = true;
            problems.Append(errors);
        });

        if (!manager.LoadSceneNow(0, problems)) {
            outcome.refused = true;
        } else if (options.level) {
            if (Preload* preload = FindComponent<Preload>(engine)) {
                preload->ForceScene(*options.level);
            } else {
                manager.LoadScene(*options.level);
            }
        }

        std::optional<engine::ScriptedInput> input;
        if (script) input.emplace(*script, engine);
        std::optional<engine::InputRecorder> recorder;
        if (record) recorder.emplace(engine);
        if (recorder && input) input->RecordTo(&*recorder);
        const engine::RecordedRun* replayed = script && script->recorded ? &*script->recorded : nullptr;
        // The local date-time moves with the frames' real time, so that what the
        // game times by the clock (analytics durations, exit times) sees the run's time.
        double clockAt = engine.UnscaledTime();
        auto advanceClock = [&] {
            engine::Clock::Advance(engine::TimeSpan::FromSeconds(engine.UnscaledTime() - clockAt));
            clockAt = engine.UnscaledTime();
        };
        // An exception out of a frame (the engine has logged it, so the
        // analytics reporter has sent it) ends the run; the game still closes
        // as it would, so what it keeps is written.
        try {
            if (window) {
                if (!outcome.refused)
                    window(
                        engine, input ? std::function<void()>([&] { input->BeforeStep(); }) : nullptr,
                        [&] {
                            advanceClock();  // asked after every step
                            summary.Flush();
                            return outcome.refused;
                        },
                        recorder ? &*recorder : nullptr);
            } else {
                const double seconds = options.seconds.value_or(kDefaultSeconds);
                // A recording replays its own frames, each with its own step.
                const auto frames = replayed ? replayed->frames
                                             : static_cast<std::uint64_t>(std::ceil(seconds / kFixedStep - 1e-6));
                for (std::uint64_t i = 0; i < frames && !outcome.refused; ++i) {
                    const auto started = std::chrono::steady_clock::now();
                    if (input) input->BeforeStep();
                    const float step = replayed && !replayed->steps.empty() ? replayed->steps[i] : kFixedStep;
                    engine.Step(step);
                    if (recorder) recorder->Stepped(step);
                    engine.Cues().Clear();  // a headless run hears nothing
                    advanceClock();
                    // A killed run's trace still holds every frame it finished.
                    summary.Flush();
                    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
                    outcome.worstFrameSeconds = std::max(outcome.worstFrameSeconds, took);
                }
            }
            // What a window fed as it was closed reaches the game before it closes.
            if (replayed && input && !outcome.refused) input->BeforeStep();
        } catch (const std::exception& e) {
            outcome.error = e.what();
        }

        advanceClock();
        outcome.frames = engine.FrameCount();
        outcome.gameSeconds = engine.Time();
        if (const engine::Scene* active = manager.ActiveScene()) {
            outcome.level = active->BuildIndex();
            outcome.scene = active->Name();
        }
        if (Player* player = FindComponent<Player>(engine); player && player->Gatherer())
            outcome.money = player->Gatherer()->Money();
        const std::int64_t balanceLines = summary.Count(engine::trace::Money);

        // Closing the game: every scene goes, so its objects write what they keep on exit.
        engine.UnloadAllScenes();
        // Closing may still bank money (reward bills left on the ground): the
        // wallet the run ends with is the one the close saved.
        if (summary.Count(engine::trace::Money) > balanceLines && summary.LastBalance() >= 0)
            outcome.money = static_cast<std::int32_t>(summary.LastBalance());
        if (recorder) {
            record->clockEnd = engine::Clock::Now().ticks;
            // Steps are written only where they are not all the fixed one.
            if (std::any_of(recorder->Steps().begin(), recorder->Steps().end(), [](float s) { return s != kFixedStep; }))
                record->steps = recorder->Steps();
            outcome.recording = recorder->Script(*record);
            outcome.recording->recorded->steps = record->steps;
        }
    }
    engine::Preferences().FlushAtEndOfFrames(nullptr);
    engine::Preferences().Flush();
    // What closing saved lands as one commit, with the last frame's.
    engine::SharedWriter().CommitAtEndOfFrames(nullptr);
    SaveSystem::Saver::Flush();
    AnalyticsOutput::Attach(nullptr);
    engine.Trace().SetSink(nullptr);
    return outcome;
}

#ifdef BARNLOOP_WITH_CLIENT
// The sounds rendered from their table and the audio device opened; without
// either the window plays on silent, and says why.
std::unique_ptr<client::SoundPlayer> OpenSound(const std::string& tablePath) {
    std::string why;
    const std::optional<client::SoundTable> table = client::SoundTable::Load(tablePath, why);
    if (!table) {
        std::fprintf(stderr, "barnloop: no sound (%s)\n", why.c_str());
        return nullptr;
    }
    client::SoundBank bank = client::SoundBank::Render(*table);
    const double rendered = bank.renderMilliseconds;
    std::unique_ptr<client::SoundPlayer> sound = client::SoundPlayer::Open(*table, std::move(bank), why);
    if (!sound) {
        std::fprintf(stderr, "barnloop: no sound (%s)\n", why.c_str());
        return nullptr;
    }
    std::fprintf(stderr, "barnloop: the sounds and the music rendered in %.1f ms\n", rendered);
    return sound;
}
#endif

// Closing the game: every record still due is tried once more, briefly; the
// names of those that still could not be written, without the data path.
std::vector<std::string> UnsavedRecords() {
    constexpr int kFinalAttempts = 3;
    std::vector<std::string> names = engine::SharedWriter().WriteDue(kFinalAttempts);
    for (std::string& name : names)
        if (name.starts_with(engine::DataPath())) name.erase(0, engine::DataPath().size());
    return names;
}

std::string NotSaved(const engine::DataDirectoryState& data, const std::vector<std::string>& unsaved) {
    if (unsaved.empty())
        return "the data directory " + engine::DataPath() + " cannot be written (" + data.unwritable +
               "); nothing of this run was kept";
    std::string names;
    for (const std::string& name : unsaved) names += (names.empty() ? "" : ", ") + name;
    return std::to_string(unsaved.size()) + (unsaved.size() == 1 ? " record" : " records") +
           " could not be written to " + engine::DataPath() + " (" + names +
           "); the data directory holds the game as it stood at the last save that went through";
}

int RunGame(const RunOptions& options) {
    engine::SceneErrors problems;
    const std::string manifestPath = options.scenes.empty() ? DefaultManifest() : options.scenes;
    const std::optional<engine::SceneManifest> manifest = engine::SceneManifest::Load(manifestPath, problems);
    if (!manifest) return Refuse(problems.ToString());
    const auto levels = static_cast<std::int32_t>(manifest->scenes.size()) - 1;

    std::optional<engine::InputScript> script;
    if (!options.input.empty()) {
        try {
            script = engine::InputScript::Load(options.input);
        } catch (const engine::InputScriptError& e) {
            return Refuse(e.what());
        }
    }
    RunOptions run = options;
    const engine::RecordedRun* replayed = script && script->recorded ? &*script->recorded : nullptr;
    if (replayed) {
        const std::string recordedWith = options.input + " was recorded with ";
        if (options.seedGiven && options.seed != replayed->seed)
            return Refuse(recordedWith + "--seed " + std::to_string(replayed->seed) + ", its replay takes the same");
        if (options.level && options.level != replayed->level)
            return Refuse(recordedWith + (replayed->level ? "--level " + std::to_string(*replayed->level) : "no --level") +
                          ", its replay takes the same");
        if (options.seconds)
            return Refuse(options.input + " is a recording of " + std::to_string(replayed->frames) +
                          " frames; its replay runs them all (leave out --seconds)");
        run.seed = replayed->seed;
        run.level = replayed->level;
        if (!options.headless) std::fprintf(stderr, "barnloop: %s is a recording: replaying it headless\n", options.input.c_str());
        run.headless = true;
    }
    if (run.level && (*run.level < 1 || *run.level > levels))
        return Refuse("no level " + std::to_string(*run.level) + " in " + manifestPath + " (levels 1 to " +
                      std::to_string(levels) + ")");
    if (!options.record.empty()) {
        std::ofstream probe(options.record, std::ios::binary | std::ios::app);
        if (!probe) return Refuse("cannot write the record file " + options.record);
    }
    try {
        engine::SetDataPath(engine::ResolveDataPath(options.dataDir));
    } catch (const std::exception& e) {
        return Refuse(e.what());
    }
    // The game plays on without a writable data directory, but the player is told at once, and the run fails.
    const engine::DataDirectoryState data = engine::OpenDataDirectory(engine::DataPath());
    if (data.lock.heldBy != 0) {
        const std::string other =
            data.lock.heldBy > 0 ? "process " + std::to_string(data.lock.heldBy) : "a process whose id cannot be read";
        std::fprintf(stderr, "barnloop: the data directory %s is in use by another game (%s); close that one first\n",
                     engine::DataPath().c_str(), other.c_str());
        return kDataDirectoryBusyExit;
    }
    if (!data.unwritable.empty())
        std::fprintf(stderr, "barnloop: the data directory %s cannot be written (%s): nothing of this run will be kept\n",
                     engine::DataPath().c_str(), data.unwritable.c_str());
    const std::uint64_t failuresBefore = engine::SharedWriter().Failures();
    std::unique_ptr<std::ofstream> traceFile;
    if (!options.trace.empty()) {
        traceFile = std::make_unique<std::ofstream>(options.trace, std::ios::binary | std::ios::trunc);
        if (!*traceFile) return Refuse("cannot write the trace file " + options.trace);
    }

    if (!options.analyticsLog.empty() && !AnalyticsOutput::OpenLog(options.analyticsLog))
        return Refuse("cannot write the analytics log " + options.analyticsLog);
    // The configuration that ships sits beside the scenes it came with.
    AnalyticsConfig::SetShippedFile(
        (std::filesystem::path(manifestPath).parent_path() / std::string(AnalyticsConfig::FileName)).string());

    DebugPanel::SetShown(options.cheats);
    if (options.ads == "test") Ads::Install(std::make_unique<TestAdService>());
    else Ads::Install(nullptr);
    engine::SoundSettings::SetSilentRun(options.mute);
    engine::Rng().Seed(run.seed);
    // Game time drives the clock: the run starts now and the clock moves only as frames are stepped.
    engine::Clock::Set(engine::Clock::SystemNow());
    if (replayed) engine::Clock::Set(engine::DateTime{replayed->clockStart, engine::DateTimeKind::Local});
    RunSummary summary(std::move(traceFile));
    const std::string digest = engine::DataDigest(engine::DataPath());
    if (replayed && !replayed->data.empty() && replayed->data != digest)
        std::fprintf(stderr,
                     "barnloop: the data directory %s is not the one %s was recorded from (%s, recorded %s); the "
                     "replay may go another way\n",
                     engine::DataPath().c_str(), options.input.c_str(), digest.c_str(), replayed->data.c_str());
    std::optional<engine::RecordedRun> record;
    if (!options.record.empty()) {
        record.emplace();
        record->seed = run.seed;
        record->level = run.level;
        record->clockStart = engine::Clock::Now().ticks;
        record->data = digest;
    }

    WindowLoop windowLoop;
#ifdef BARNLOOP_WITH_CLIENT
    std::unique_ptr<client::GameWindow> window;
    std::unique_ptr<client::FocusPause> focusPause;  // a window out of focus pauses the game's analytics session
    std::unique_ptr<client::SoundPlayer> sound;
    if (!run.headless) {
        std::string whyNot;
        client::WindowOptions windowOptions;
        windowOptions.showFrameTimes = options.fps;
        window = client::GameWindow::Open(windowOptions, whyNot);
        if (window) {
            focusPause = std::make_unique<client::FocusPause>();
            sound = OpenSound((std::filesystem::path(manifestPath).parent_path() / "sounds.json").string());
            windowLoop = [&](engine::Engine& engine, std::function<void()> beforeStep, std::function<bool()> stop,
                             engine::InputRecorder* recorder) {
                client::WindowedRun windowed{options.seconds.value_or(0.0), beforeStep, stop};
                windowed.sound = sound.get();
                windowed.recorder = recorder;
                const std::uint64_t frames = client::RunWindowed(*window, engine, windowed);
                std::fprintf(stderr, "barnloop: %llu frames drawn, %.2f ms per frame on average\n",
                             static_cast<unsigned long long>(frames), window->Times().MeanMilliseconds());
            };
        } else {
            std::fprintf(stderr, "barnloop: %s; running headless\n", whyNot.c_str());
        }
    }
#else
    if (!run.headless)
        std::fprintf(stderr, "barnloop: this build has no windowed client; running headless\n");
#endif

    const auto started = std::chrono::steady_clock::now();
    if (record) record->host = windowLoop ? "window" : "headless";
    const Outcome outcome = Play(run, *manifest, script ? &*script : nullptr, summary, problems, windowLoop, record);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    summary.Flush();
    AnalyticsOutput::CloseLog();
    if (replayed && replayed->clockEnd != 0 && engine::Clock::Now().ticks != replayed->clockEnd)
        std::fprintf(stderr, "barnloop: the replay of %s closed the game at another clock reading than the recorded run\n",
                     options.input.c_str());
    engine::Clock::UseSystemTime();
    if (outcome.recording) {
        const std::string text = outcome.recording->ToJson();
        try {
            engine::WriteFileAtomically(options.record, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
        } catch (const std::exception& e) {
            std::fprintf(stderr, "barnloop: cannot write the record file %s (%s)\n", options.record.c_str(), e.what());
            return kSavesFailedExit;
        }
    }

    if (outcome.refused) {
        std::fputs(problems.ToString().c_str(), stderr);
        return kBadSceneDataExit;
    }
    if (outcome.error) {
        std::fprintf(stderr, "barnloop: the game stopped on an error after %llu frames: %s\n",
                     static_cast<unsigned long long>(outcome.frames), outcome.error->c_str());
        return kGameErrorExit;
    }

    const std::uint64_t failedWrites = engine::SharedWriter().Failures() - failuresBefore;
    const std::vector<std::string> unsaved = UnsavedRecords();
    const bool kept = data.unwritable.empty() && unsaved.empty();
    const std::int64_t money = outcome.money ? *outcome.money : std::max<std::int64_t>(summary.LastBalance(), 0);
    std::printf("%s: %.1f s of game time in %llu frames (%.2f s of wall time)\n",
                summary.Scenes().empty() ? "no scene" : summary.Scenes().c_str(), outcome.gameSeconds,
                static_cast<unsigned long long>(outcome.frames), wall);
    if (!windowLoop && outcome.frames > 0)
        std::printf("  wall time per frame: %.1f us on average, %.2f ms at worst\n",
                    wall * 1e6 / static_cast<double>(outcome.frames), outcome.worstFrameSeconds * 1e3);
    for (const std::string& line : summary.PlayerLines(money)) std::printf("  %s\n", line.c_str());
    if (kept) {
        std::printf("  saved:     %lld record writes, %lld preference changes\n",
                    static_cast<long long>(summary.Count(engine::trace::Save)),
                    static_cast<long long>(summary.Count(engine::trace::Pref)));
    } else {
        std::printf("  not saved: %s\n", NotSaved(data, unsaved).c_str());
    }

    nlohmann::json result = {{"level", outcome.level},
                             {"scene", outcome.scene},
                             {"frames", outcome.frames},
                             {"game_seconds", outcome.gameSeconds},
                             {"wall_seconds", wall},
                             {"money", money},
                             {"saved", kept},
                             {"failed_writes", failedWrites},
                             {"unsaved", unsaved},
                             {"events", summary.Events()}};
    std::printf("%s\n", result.dump().c_str());
    if (!kept) {
        std::fprintf(stderr, "barnloop: %s\n", NotSaved(data, unsaved).c_str());
        return kSavesFailedExit;
    }
    return 0;
}

}  // namespace

Command AddRunCommand(CLI::App& app) {
    auto options = std::make_shared<RunOptions>();
    app.add_flag("--headless", options->headless, "Run without a window: fixed 1/60 s steps, as fast as possible");
    app.add_option("--level", options->level, "Open this level (build index 1...N) instead of the saved one");
    app.add_option("--seconds", options->seconds, "Game seconds to run (headless default 60; a window runs until closed)")
        ->check(app::GameSeconds);
    CLI::Option* seed = app.add_option("--seed", options->seed, "Seed of the game's random source (default 1)");
    app.add_option("--input", options->input, "Scripted input or a recording to replay (levels/README-input.md)")
        ->check(CLI::ExistingFile);
    app.add_option("--record", options->record, "Write the input that reached the game here, as a script --input replays");
    app.add_option("--trace", options->trace, "Write the run trace here, one JSON object per line");
    app.add_option("--data-dir", options->dataDir, "Directory of saves and preferences")->check(app::NamesADirectory);
    app.add_option("--scenes", options->scenes, "Scene manifest (default: levels/scenes.json)")
        ->check(CLI::ExistingFile);
    app.add_option("--analytics-log", options->analyticsLog,
                   "Write every analytics event here too, one JSON object per line");
    app.add_flag("--cheats", options->cheats, "Show the developer panel from the start (in a window, F2 toggles it)");
    app.add_flag("--fps", options->fps, "Show the frame rate and frame time from the start (in a window, F3 toggles it)");
    app.add_option("--ads", options->ads, "Advertisement service: none (default: no advertisement controls) or test")
        ->check(CLI::IsMember({"none", "test"}));
    app.add_flag("--mute", options->mute, "Start silent: no sound effects and no music until turned on in Options, Settings");
    return {&app, [options, seed] {
                options->seedGiven = seed->count() > 0;
                return RunGame(*options);
            }};
}
