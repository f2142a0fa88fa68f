/*
 * Works out whether a component is live and passes changes on to the engine and to the component's
 * own hooks. SetEnabled and the engine's destruction both go through RefreshLive, which acts only
 * when the wanted state differs from live_.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace engine {

const std::shared_ptr<LifeRecord>& Component::Life() const {
    // A destroyed component gets no new record, so whoever watches the old one cannot see it
    // revived.
    if (!life_ && !destroyed_) life_ = std::make_shared<LifeRecord>();
    return life_;
}

Transform& Component::transform() const { return object_->transform(); }
Scene& Component::scene() const { return object_->scene(); }
Engine& Component::engine() const { return object_->scene().engine(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    RefreshLive();
}

void Component::RefreshLive() {
    const bool objectLive = !destroyed_ && object_->ActiveInHierarchy() && object_->scene().IsLive();
    if (objectLive && !awoken_) {
        awoken_ = true;
        Awake();
    }
    // Awake may have called SetEnabled(false), so enabled_ is read only now; OnEnable is then
    // skipped.
    const bool want = objectLive && enabled_ && !destroyed_;
    if (want == live_) return;
    // Set before the hooks run, so that OnEnable can already start coroutines and OnDisable
    // cannot.
    live_ = want;
    Engine& e = engine();
    if (live_) {
        e.OnLive(*this);
        OnEnable();
    } else {
        e.OnNotLive(*this);
        StopAllCoroutines();
        OnDisable();
    }
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    if (!live_) return {};
    return engine().Routines().Start(*this, std::move(routine));
}

RoutineHandle Component::StartCoroutine(Routine routine, RoutineHandle& slot) {
    if (!live_) {
        slot = {};
        return {};
    }
    return engine().Routines().Start(*this, std::move(routine), slot);
}

void Component::StopCoroutine(RoutineHandle handle) {
    if (handle.task && handle.task->scheduler) handle.task->scheduler->Stop(handle);
}

void Component::StopAllCoroutines() {
    if (routines_) routines_->scheduler->StopAll(*this);
}

}  // namespace engine
