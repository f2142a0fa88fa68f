// The engine: loaded scenes, time, and the frame loop.
//
// Step(realDelta) runs one frame, always in this order:
//   1. time: real delta; scaled delta = real x time scale (0 freezes scaled time)
//   2. Start of components enabled since the last frame
//   3. trigger volumes: enter, stay, leave notifications   (FrameStage::Triggers)
//   4. Update of enabled components
//   5. routines: one-frame waits, then elapsed scaled and real waits
//   6. tweens
//   7. navigation agents                                    (FrameStage::Navigation)
//   8. LateUpdate (cameras, billboards)
//   9. deferred destruction, then end-of-frame actions such as scene switches
//  10. checks of the frame's outcome, when installed               (FrameStage::Checks)
//
// Headless runs call Step with a fixed delta; the windowed client with the
// measured one. Nothing here reads the wall clock.
//
// An exception that escapes a frame is logged as an exception (Debug.h), with
// the step, the object and the component it came from, and then passed on to
// the caller of Step, which ends the run.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/audio/SoundCues.h"
#include "platform/core/Scene.h"
#include "platform/input/TouchInput.h"
#include "platform/routines/RoutineScheduler.h"
#include "platform/trace/TraceLog.h"

namespace engine {

class TweenManager;

enum class FrameStage { Triggers, Navigation, Checks, Count };

// A platform service stepped by the engine at a fixed point of the frame.
class FrameSystem {
public:
    virtual ~FrameSystem() = default;
    virtual void Step(Engine& engine) = 0;
};

class Engine {
public:
    Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    // ---- scenes
    Scene& CreateScene(std::string name, std::int32_t buildIndex);
    // Destroys every object of the scene (OnDisable, OnDestroy) and drops it.
    void UnloadScene(Scene& scene);
    // Unloads every scene, the last created first: closing the game, as the
    // engine itself does when it goes.
    void UnloadAllScenes();
    const std::vector<std::unique_ptr<Scene>>& Scenes() const { return scenes_; }

    // ---- frame
    void Step(float realDelta);
    std::uint64_t FrameCount() const { return frame_; }
    float DeltaTime() const { return delta_; }
    float UnscaledDeltaTime() const { return unscaledDelta_; }
    double Time() const { return time_; }
    double UnscaledTime() const { return unscaledTime_; }
    float TimeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale < 0.f ? 0.f : scale; }

    RoutineScheduler& Routines() { return routines_; }
    TraceLog& Trace() { return trace_; }
    // What a player should hear of the frames since the host last cleared it.
    SoundCues& Cues() { return cues_; }
    // The touch screen; fed between frames by the client or a scripted input.
    TouchInput& Touch() { return touch_; }
    TweenManager& Tweens() { return *tweens_; }
    void SetSystem(FrameStage stage, FrameSystem* system) { systems_[static_cast<int>(stage)] = system; }
    // The same, the engine keeping the system until it is replaced or the engine goes.
    void SetSystem(FrameStage stage, std::unique_ptr<FrameSystem> system);
    FrameSystem* System(FrameStage stage) const { return systems_[static_cast<int>(stage)]; }

    // ---- services: one object of each type that the game keeps per engine
    // (the analytics facade), set by its owner while it stands, so that two
    // engines in one process each find their own. nullptr when none is set.
    template <class T>
    T* Service() const {
        const auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second);
    }
    // nullptr takes the service away.
    template <class T>
    void SetService(T* service) {
        if (service) {
            services_[std::type_index(typeid(T))] = service;
        } else {
            services_.erase(std::type_index(typeid(T)));
        }
    }

    // ---- destruction, deferred to the end of the frame
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    // Runs `action` at step 9 of the current frame (or the next, if called there).
    void AtEndOfFrame(std::function<void()> action);

    // Called at the end of every engine's constructor: a build that checks
    // every frame of every engine (the sanitizer build of the tests) installs
    // its checks here. Empty by default.
    using CreationHook = void (*)(Engine&);
    static void SetCreationHook(CreationHook hook);

private:
    friend class Component;
    friend class GameObject;
    friend class Scene;

    void StepFrame(float realDelta);
    void LogEscaped(const char* what) const;

    void OnLive(Component& c);
    void OnNotLive(Component& c);
    void DestroyNow(GameObject& object);
    void DestroyNow(Component& component);
    void RunStarts();
    void RunUpdates(bool late);
    void CompactUpdates();
    void RunDestruction();

    std::vector<std::unique_ptr<Scene>> scenes_;
    RoutineScheduler routines_;
    TraceLog trace_{*this};
    SoundCues cues_{frame_};
    TouchInput touch_;
    std::unique_ptr<TweenManager> tweens_;
    FrameSystem* systems_[static_cast<int>(FrameStage::Count)]{};
    std::unique_ptr<FrameSystem> ownedSystems_[static_cast<int>(FrameStage::Count)];
    std::unordered_map<std::type_index, void*> services_;

    std::vector<Component*> updatables_;
    std::vector<Component*> pendingStart_;
    std::vector<Component*> starting_;
    std::vector<GameObject*> destroyObjects_;
    std::vector<Component*> destroyComponents_;
    std::vector<std::function<void()>> endOfFrame_;
    std::vector<std::function<void()>> endOfFrameRunning_;
    bool updatesDirty_ = false;
    // Where the frame stands, for the log of an exception that escapes it.
    const char* stage_ = "";
    const Component* running_ = nullptr;

    std::uint64_t frame_ = 0;
    float delta_ = 0.f;
    float unscaledDelta_ = 0.f;
    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    float timeScale_ = 1.f;
};

}  // namespace engine
