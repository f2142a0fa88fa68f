// Records the input that reaches the game, frame by frame, as a script that
// ScriptedInput (InputScript.h) plays back exactly: each event carries the
// frame it came before.
//
//   engine::InputRecorder recorder(engine);
//   script.RecordTo(&recorder);           // a script's events, as it applies them
//   recorder.BeginFeeding();              // or a window's: touch, presses, pause, volumes ...
//   window.HandleEvents(engine, true);
//   recorder.EndFeeding(true);            // ... and where it left the stick
//   engine.Step(delta);
//   recorder.Stepped(delta);
//   file << recorder.Script(run).ToJson();
//
// While feeding, the recorder watches the engine's touch, every button press
// that goes through (by its object's path), the application's pause and the
// sound settings' volumes (a change no press made: a slider); the stick is read
// once the feeding is done. Only one recorder feeds at a time.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/audio/SoundSettings.h"
#include "platform/events/Event.h"
#include "platform/input/InputScript.h"
#include "platform/input/TouchInput.h"
#include "platform/ui/Button.h"

namespace engine {

class Engine;

class InputRecorder : private TouchObserver, private PressObserver {
public:
    explicit InputRecorder(Engine& engine);
    ~InputRecorder() override;
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // `event` as applied before the coming frame (its frame and time are set here).
    void Add(InputEvent event);
    void BeginFeeding();
    // `stick`: the stick's offset is the feeder's too (not a script's, which records its own).
    void EndFeeding(bool stick);
    void Stepped(float step) { steps_.push_back(step); }

    const std::vector<float>& Steps() const { return steps_; }
    const std::vector<InputEvent>& Events() const { return events_; }
    InputScript Script(RecordedRun run) const;

private:
    void TouchPressed(Vector2 position) override;
    void TouchMoved(Vector2 position) override;
    void TouchReleased() override;
    void BeforePress(Button& button) override;
    void AfterPress(Button& button) override;
    void RecordVolumes();

    Engine* engine_;
    std::vector<InputEvent> events_;
    std::vector<float> steps_;
    Vector2 stick_{};
    SoundLevels levels_{};
    bool feeding_ = false;
    int pressing_ = 0;  // presses under way, one inside another's handler
    EventToken pauseToken_ = 0;
};

// A digest of the files under `directory` (names and contents, the lock and
// temporary files left out): two directories with the same saves give the same.
std::string DataDigest(const std::filesystem::path& directory);

}  // namespace engine
