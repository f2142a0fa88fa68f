// A restartable routine owned by one component.
//
// Game code never starts routines directly: it keeps a CoroutineObject built
// once over a routine factory and calls Start() (always a restart: the body
// runs afresh from its first step) and Stop(). IsProcessing tells whether the
// body is still running; it turns false by itself when the body ends.
#pragma once

#include <functional>

#include "platform/core/Component.h"

namespace CoroutineWrapper {

class BaseCoroutineObject {
public:
    using RoutineFactory = std::function<engine::Routine()>;

    BaseCoroutineObject(engine::Component& owner, RoutineFactory routine)
        : owner_(&owner), routine_(std::move(routine)) {}
    BaseCoroutineObject(const BaseCoroutineObject&) = delete;
    BaseCoroutineObject& operator=(const BaseCoroutineObject&) = delete;
    virtual ~BaseCoroutineObject() = default;

    engine::RoutineHandle Coroutine() const { return coroutine_; }
    engine::Component& Owner() const { return *owner_; }
    const RoutineFactory& Routine() const { return routine_; }
    // Also false once the owner's deactivation has stopped the routine, so a
    // caller asking "is it still running?" after a re-enable gets the truth.
    bool IsProcessing() const;

    virtual void Start() = 0;
    virtual void Stop() = 0;
    void Dispose() { Stop(); }

protected:
    void SetCoroutine(engine::RoutineHandle handle) { coroutine_ = handle; }
    // Filled by StartCoroutine before the body's first step, so that the body
    // can stop or restart its own object from that step.
    engine::RoutineHandle& CoroutineSlot() { return coroutine_; }

private:
    engine::Component* owner_;
    RoutineFactory routine_;
    engine::RoutineHandle coroutine_;
};

}  // namespace CoroutineWrapper
