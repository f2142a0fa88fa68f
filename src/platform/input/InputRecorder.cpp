/*
 * Turns what happens in a running engine into a growing list of input events. BeginFeeding and
 * EndFeeding bracket the time in which touch, button and pause callbacks arrive; volumes and the
 * stick have no callback here, so they are compared with the values last seen. Live input and a
 * script's events alike end in Add, which stamps them with the current frame. Script hands out a
 * copy of the list. DataDigest stands apart from the recorder and hashes a directory's files.
 */
#include "platform/input/InputRecorder.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/JoystickModel.h"
#include "platform/persistence/AtomicFile.h"
#include "platform/persistence/DataDirectory.h"

namespace engine {

InputRecorder::InputRecorder(Engine& engine) : engine_(&engine) {}

// The touch, the buttons and the pause event all hold `this` while feeding, so they must be
// detached before the object goes. Passing false leaves the stick unread.
InputRecorder::~InputRecorder() {
    if (feeding_) EndFeeding(false);
}

void InputRecorder::Add(InputEvent event) {
    // Whatever frame and time the event came with are replaced: a scripted event with t 2.5,
    // applied when the clock reads 2.51, is recorded at 2.51.
    event.frame = engine_->FrameCount();
    event.t = engine_->UnscaledTime();
    events_.push_back(std::move(event));
}

void InputRecorder::BeginFeeding() {
    feeding_ = true;
    // The baseline for RecordVolumes: only changes made after this point become events.
    levels_ = SoundSettings::Current();
    engine_->Touch().Observe(this);
    Button::ObservePresses(this);
    pauseToken_ = Application::PauseEvent().Subscribe([this](bool paused) {
        InputEvent event;
        event.kind = InputEvent::Kind::Pause;
        event.number = paused ? 1 : 0;
        Add(event);
    });
}

void InputRecorder::EndFeeding(bool stick) {
    if (!feeding_) return;
    feeding_ = false;
    engine_->Touch().Observe(nullptr);
    Button::ObservePresses(nullptr);
    Application::PauseEvent().Unsubscribe(pauseToken_);
    // Catches a volume changed since the last press, while levels_ still holds the older value.
    RecordVolumes();
    if (!stick) return;
    // Every stick holds the same offset; a scene's own stick, awake and active, says which.
    const std::vector<JoystickModel*> sticks = JoystickModel::All(*engine_);
    const auto shown = std::find_if(sticks.begin(), sticks.end(), [](JoystickModel* j) { return j->IsActiveAndEnabled(); });
    // Falls back from the active stick to the first one, then to the last recorded offset, which
    // the next line finds unchanged, so nothing is added.
    const Vector2 offset = shown != sticks.end() ? (*shown)->Offset() : sticks.empty() ? stick_ : sticks.front()->Offset();
    if (offset.x == stick_.x && offset.y == stick_.y) return;
    stick_ = offset;
    InputEvent event;
    event.kind = InputEvent::Kind::Joystick;
    event.value = offset;
    Add(event);
}

void InputRecorder::TouchPressed(Vector2 position) {
    InputEvent event;
    event.kind = InputEvent::Kind::Press;
    event.value = position;
    Add(event);
}

void InputRecorder::TouchMoved(Vector2 position) {
    const InputEvent::Kind kind = engine_->Touch().Pressed() ? InputEvent::Kind::Drag : InputEvent::Kind::Move;
    // Of the moves between two other events of a frame only the last one counts.
    if (!events_.empty() && events_.back().frame == engine_->FrameCount() && events_.back().kind == kind) {
        // The entry keeps its place in the list: moves to 10, 20 and 30 in one frame leave a
        // single event at 30. A press between them would start a new entry.
        events_.back().value = position;
        return;
    }
    InputEvent event;
    event.kind = kind;
    event.value = position;
    Add(event);
}

void InputRecorder::TouchReleased() {
    InputEvent event;
    event.kind = InputEvent::Kind::Release;
    Add(event);
}

void InputRecorder::BeforePress(Button& button) {
    // A press that a press's owners make is theirs: the replayed press makes it again.
    if (pressing_++ > 0) return;
    // Must come before the button event: AfterPress resets the baseline, so a slider change not
    // recorded by now would be lost.
    RecordVolumes();
    InputEvent event;
    event.kind = InputEvent::Kind::Button;
    event.path = button.gameObject().Path();
    Add(event);
}

// What a press changed is the press's doing: its replay makes the change again.
void InputRecorder::AfterPress(Button&) {
    if (--pressing_ == 0) levels_ = SoundSettings::Current();
}

void InputRecorder::RecordVolumes() {
    const SoundLevels now = SoundSettings::Current();
    const auto record = [&](InputEvent::Kind kind, std::int32_t volume) {
        InputEvent event;
        event.kind = kind;
        event.number = volume;
        Add(event);
    };
    if (now.soundVolume != levels_.soundVolume) record(InputEvent::Kind::SoundVolume, now.soundVolume);
    if (now.musicVolume != levels_.musicVolume) record(InputEvent::Kind::MusicVolume, now.musicVolume);
    levels_ = now;
}

InputScript InputRecorder::Script(RecordedRun run) const {
    InputScript script;
    script.events = events_;
    // The frame count comes from the Stepped calls, replacing the caller's; run.steps stays as the
    // caller passed it.
    run.frames = steps_.size();
    script.recorded = std::move(run);
    return script;
}

std::string DataDigest(const std::filesystem::path& directory) {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    std::error_code error;
    // A failed step ends the walk instead of throwing. With no files found the digest is
    // fnv1a64:cbf29ce484222325:0.
    for (fs::recursive_directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (!it->is_regular_file(error) || name == LockFileName || IsTemporaryFileName(name)) continue;
        files.push_back(fs::relative(it->path(), directory, error));
    }
    // Directory iteration has no fixed order, and the hash depends on order.
    std::sort(files.begin(), files.end());
    // FNV-1a, 64 bits: a fingerprint to tell two starting states apart, not a seal.
    std::uint64_t hash = 14695981039346656037ull;
    const auto mix = [&](const std::string& bytes) {
        for (unsigned char c : bytes) hash = (hash ^ c) * 1099511628211ull;
        // Ends each string with an extra byte, so that name "ab" with content "c" does not hash
        // like name "a" with content "bc".
        hash = (hash ^ 0xffu) * 1099511628211ull;
    };
    for (const fs::path& file : files) {
        mix(file.generic_string());
        std::ifstream in(directory / file, std::ios::binary);
        mix(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    }
    // Prefix, 16 hex digits and colon take 25 characters, which leaves 14 for the file count and
    // one for the terminator.
    char text[40];
    std::snprintf(text, sizeof text, "fnv1a64:%016llx:%zu", static_cast<unsigned long long>(hash), files.size());
    return text;
}

}  // namespace engine
