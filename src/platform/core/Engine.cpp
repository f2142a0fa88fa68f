/*
 * Runs the frame loop and owns the scenes, the update list and the destruction queues. Components
 * enter and leave the update list through OnLive and OnNotLive, wait in a queue for their Start,
 * and are updated only once started. Destroy merely queues; the objects go in a later stage of the
 * frame, after LateUpdate. Lists that game code may change during a pass are swapped out or have
 * entries nulled, so that the running loops stay valid.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <exception>
#include <string>
#include <typeinfo>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/scene/TypeName.h"

#include "platform/tween/TweenManager.h"

namespace engine {

namespace {
Engine::CreationHook& Hook() {
    static Engine::CreationHook hook = nullptr;
    return hook;
}
}  // namespace

Engine::Engine() : tweens_(std::make_unique<TweenManager>(*this)) {
    updatables_.reserve(1024);
    pendingStart_.reserve(256);
    starting_.reserve(256);
    if (CreationHook hook = Hook()) hook(*this);
}

// The body runs before the members are destroyed, so scene teardown can still use the tweens and
// the routine scheduler.
Engine::~Engine() { UnloadAllScenes(); }

void Engine::UnloadAllScenes() {
    while (!scenes_.empty()) UnloadScene(*scenes_.back());
}

void Engine::SetCreationHook(CreationHook hook) { Hook() = hook; }

void Engine::SetSystem(FrameStage stage, std::unique_ptr<FrameSystem> system) {
    const auto index = static_cast<int>(stage);
    systems_[index] = system.get();
    ownedSystems_[index] = std::move(system);
}

Scene& Engine::CreateScene(std::string name, std::int32_t buildIndex) {
    scenes_.push_back(std::make_unique<Scene>(*this, std::move(name), buildIndex));
    return *scenes_.back();
}

void Engine::UnloadScene(Scene& scene) {
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](const auto& s) { return s.get() == &scene; });
    if (it == scenes_.end()) return;
    scene.TearDown();
    // Objects of this scene queued for destruction are gone already.
    std::erase_if(destroyObjects_, [&](GameObject* o) { return &o->scene() == &scene; });
    std::erase_if(destroyComponents_, [&](Component* c) { return &c->scene() == &scene; });
    scenes_.erase(it);
}

// Logs what escaped and rethrows the same exception with its type intact, so the host still has to
// handle it.
void Engine::Step(float realDelta) {
    try {
        StepFrame(realDelta);
    } catch (const std::exception& e) {
        LogEscaped(e.what());
        throw;
    } catch (...) {
        LogEscaped("an exception of unknown type");
        throw;
    }
}

void Engine::LogEscaped(const char* what) const {
    std::string where = std::string("in ") + stage_;
    // Still set when Start, Update or LateUpdate threw, because the throw skipped the line that
    // resets it. In the other stages it is null and only the stage is named.
    if (running_) {
        where += " of " + running_->gameObject().Path() + " (" + Demangle(typeid(*running_).name()) + ")";
    }
    where += ", frame " + std::to_string(frame_);
    Debug::LogException(what, where);
}

void Engine::StepFrame(float realDelta) {
    running_ = nullptr;  // an exception of the frame before may have left it set
    ++frame_;
    // Time never runs backwards from a negative delta. With realDelta 0.02 and a time scale of
    // 0.5, the unscaled delta is 0.02 and the scaled one 0.01.
    unscaledDelta_ = realDelta < 0.f ? 0.f : realDelta;
    delta_ = unscaledDelta_ * timeScale_;
    time_ += delta_;
    unscaledTime_ += unscaledDelta_;
    routines_.BeginFrame(frame_);

    stage_ = "Start";
    RunStarts();
    stage_ = "the trigger volumes";
    if (FrameSystem* triggers = System(FrameStage::Triggers)) triggers->Step(*this);
    stage_ = "Update";
    RunUpdates(false);
    stage_ = "the routines";
    routines_.Step(frame_, delta_, unscaledDelta_);
    stage_ = "the tweens";
    tweens_->Step();
    stage_ = "the navigation";
    if (FrameSystem* navigation = System(FrameStage::Navigation)) navigation->Step(*this);
    stage_ = "LateUpdate";
    RunUpdates(true);
    stage_ = "the destruction";
    RunDestruction();

    stage_ = "the end of the frame";
    // An action that queues another adds it to the now separate endOfFrame_, so the new one runs
    // next frame and the loop's list does not move under it.
    endOfFrameRunning_.swap(endOfFrame_);
    for (auto& action : endOfFrameRunning_) action();
    endOfFrameRunning_.clear();
    // Compacting moves slots, so it waits until neither update pass is walking the list.
    if (updatesDirty_) CompactUpdates();
    stage_ = "the frame checks";
    if (FrameSystem* checks = System(FrameStage::Checks)) checks->Step(*this);
}

void Engine::OnLive(Component& c) {
    if (c.updateSlot_ < 0) {
        c.updateSlot_ = static_cast<std::int64_t>(updatables_.size());
        updatables_.push_back(&c);
    }
    // The flag keeps a component that is switched off and on again before its Start from being
    // queued twice.
    if (!c.started_ && !c.startQueued_) {
        c.startQueued_ = true;
        pendingStart_.push_back(&c);
    }
}

void Engine::OnNotLive(Component& c) {
    if (c.updateSlot_ >= 0) {
        // Nulled, not erased: this may happen inside RunUpdates, and erasing would shift the
        // entries whose indexes other components hold in updateSlot_.
        updatables_[static_cast<std::size_t>(c.updateSlot_)] = nullptr;
        c.updateSlot_ = -1;
        updatesDirty_ = true;
    }
}

void Engine::RunStarts() {
    // A component that goes live during another's Start lands in pendingStart_ and starts next
    // frame; until then RunUpdates skips it.
    starting_.swap(pendingStart_);
    for (std::size_t i = 0; i < starting_.size(); ++i) {
        Component* c = starting_[i];
        if (!c) continue;
        // Cleared even if the component is no longer live, so that OnLive can queue it again when
        // it comes back.
        c->startQueued_ = false;
        if (c->live_ && !c->started_) {
            c->started_ = true;
            running_ = c;
            c->Start();
            running_ = nullptr;
        }
    }
    starting_.clear();
}

void Engine::RunUpdates(bool late) {
    // Indexed, with the size read anew each turn, because an update may append to the list and
    // reallocate it. An already started component that goes live during the pass is still reached
    // in it.
    for (std::size_t i = 0; i < updatables_.size(); ++i) {
        Component* c = updatables_[i];
        if (!c || !c->started_ || !c->live_) continue;
        running_ = c;
        if (late) c->LateUpdate();
        else c->Update();
    }
    running_ = nullptr;
}

// Closes the gaps while keeping the update order: A, null, B becomes A in slot 0 and B in slot 1,
// with the size cut to 2.
void Engine::CompactUpdates() {
    std::size_t kept = 0;
    for (Component* c : updatables_) {
        if (!c) continue;
        c->updateSlot_ = static_cast<std::int64_t>(kept);
        updatables_[kept++] = c;
    }
    updatables_.resize(kept);
    updatesDirty_ = false;
}

void Engine::Destroy(GameObject& object) {
    // A repeated request is ignored, so an object is queued once. A request made after the
    // destruction stage waits for the next frame's.
    if (object.destroyPending_ || object.destroyed_) return;
    object.destroyPending_ = true;
    destroyObjects_.push_back(&object);
}

void Engine::Destroy(Component& component) {
    if (component.destroyPending_ || component.destroyed_) return;
    component.destroyPending_ = true;
    destroyComponents_.push_back(&component);
}

void Engine::AtEndOfFrame(std::function<void()> action) { endOfFrame_.push_back(std::move(action)); }

void Engine::RunDestruction() {
    // Destroying may queue more destruction (OnDestroy handlers); run until quiet.
    while (!destroyComponents_.empty() || !destroyObjects_.empty()) {
        // Handlers push to the member lists while this batch runs, so the batch is moved to a
        // local vector first and the outer loop picks up the additions.
        std::vector<Component*> components;
        components.swap(destroyComponents_);
        for (Component* c : components) DestroyNow(*c);
        std::vector<GameObject*> objects;
        objects.swap(destroyObjects_);
        for (GameObject* o : objects) DestroyNow(*o);
    }
}

void Engine::DestroyNow(Component& c) {
    if (c.destroyed_) return;
    // Set first, so that RefreshLive sees the component as not live and runs OnDisable, and Life()
    // makes no new record after the reset.
    c.destroyed_ = true;
    c.life_.reset();
    c.RefreshLive();
    // Leaves a null that RunStarts skips, instead of a pointer to a component about to be freed.
    if (c.startQueued_) std::replace(pendingStart_.begin(), pendingStart_.end(), &c, static_cast<Component*>(nullptr));
    // A component whose Awake never ran gets no OnDestroy either.
    if (c.awoken_) c.OnDestroy();
    c.StopAllCoroutines();
    tweens_->Kill(&c);
    GameObject& object = c.gameObject();
    if (object.destroyed_) return;  // the object's teardown drops its components itself
    auto& list = object.components_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
    if (it != list.end()) list.erase(it);
}

void Engine::DestroyNow(GameObject& object) {
    if (object.destroyed_) return;
    object.destroyed_ = true;
    // Children first, so each sees its parent still standing.
    while (!object.transform().Children().empty()) DestroyNow(object.transform().Children().back()->gameObject());
    for (auto& c : object.components_) DestroyNow(*c);
    tweens_->Kill(&object.transform());
    if (Transform* parent = object.transform().Parent()) {
        auto& siblings = parent->children_;
        // Also what ends the loop over the children above: each destroyed child takes itself out
        // of its parent's list.
        siblings.erase(std::find(siblings.begin(), siblings.end(), &object.transform()));
        object.transform().parent_ = nullptr;
    }
    // Comes last, since the steps before it still use the object.
    object.scene().Remove(object);
}

}  // namespace engine
