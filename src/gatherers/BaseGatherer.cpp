/*
 * Moves items onto and off a gatherer's stack. Both Gather calls compare the stack's count before
 * and after the push to learn whether the item was taken, then raise the sound cue, the trace line
 * and GatherEvent in that order. A successful push comes back through SuccessPushEvent to
 * OnSuccessGather, which parents and tilts the item, so Awake must have run before the first
 * gather.
 */
#include "gatherers/BaseGatherer.h"

#include "items/BaseConsumableObject.h"
#include "platform/core/Engine.h"
#include "platform/math/Quaternion.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/trace/TraceLog.h"
#include "storages/BaseStorage.h"
#include "platform/tween/TweenManager.h"

void BaseGatherer::Fields(engine::FieldVisitor& v) {
    v.Field("_priority", _priority);
    v.Field("_stack", _stack);
    v.Field("_jumpPower", _jumpPower);
    v.Field("_jumpTime", _jumpTime);
}

void BaseGatherer::Awake() {
    _stack.Init();
    _stack.SuccessPushEvent.Subscribe(this, &BaseGatherer::OnSuccessGather);
}

void BaseGatherer::Gather(BaseConsumableObject* crop) {
    // A null or unharvestable crop ends the call here, with no cue, trace line or event.
    if (!crop || !crop->IsHarvestable()) return;
    const std::int32_t before = _stack.Count();
    // Take() is called only when there is room, so a full gatherer takes nothing from the crop,
    // though GatherEvent below is still raised.
    if (!_stack.IsFull()) _stack.Push(crop->Take(), _jumpPower, _jumpTime);
    CueGather(crop->ConsumableType(), true, _stack.Count() > before);
    if (engine().Trace().Enabled())
        TraceGather(crop->ConsumableType(), crop->gameObject().Path(), "crop", _stack.Count() > before);
    InvokeGaherEvent(crop->ConsumableType());
}

void BaseGatherer::Gather(BaseCarriedObject* item) {
    if (!item) return;
    // Tweens still running on the item are ended first, or they would keep moving it against its
    // jump to the stack.
    engine().Tweens().Kill(&item->transform());
    // Where it comes from is read before the push re-parents it: the storage
    // holding it, else the item itself (a bill lying on the ground).
    std::string from;
    const char* source = "ground";
    // Searching the parents and building the path serve only the trace line, so they are skipped
    // while tracing is off.
    if (engine().Trace().Enabled()) {
        const BaseStorage* storage = item->gameObject().GetComponentInParent<BaseStorage>();
        from = storage ? storage->gameObject().Path() : item->gameObject().Path();
        if (storage) source = "storage";
    }
    const std::int32_t before = _stack.Count();
    _stack.Push(item, _jumpPower, _jumpTime);
    CueGather(item->ConsumableType(), false, _stack.Count() > before);
    TraceGather(item->ConsumableType(), from, source, _stack.Count() > before);
    InvokeGaherEvent(item->ConsumableType());
}

// The pop rises with the height of the stack; the stack filling up has a sound of its own.
void BaseGatherer::CueGather(::ConsumableType kind, bool harvested, bool taken) {
    if (!taken) return;
    engine::SoundCues& cues = engine().Cues();
    const engine::Vector3 at = transform().Position();
    // The count already includes the new item, so the third item on the stack raises its cue with
    // 2.
    cues.Raise(harvested ? engine::Cue::Harvest : engine::Cue::StackPush, at, _stack.Count() - 1,
               static_cast<std::int32_t>(kind));
    // Refused items returned above, so this sounds for the item that fills the stack and not for
    // later attempts on a full one.
    if (_stack.IsFull()) cues.Raise(engine::Cue::StackFull, at, 0, static_cast<std::int32_t>(kind));
}

void BaseGatherer::TraceGather(::ConsumableType kind, const std::string& from, const char* source, bool taken) {
    engine::TraceLog& trace = engine().Trace();
    if (!trace.Enabled()) return;
    trace.Emit(engine::trace::Gather, {{"gatherer", gameObject().Path()},
                          {"kind", ConsumableTypeName(kind)},
                          {"from", from},
                          {"source", source},
                          {"taken", taken}});
}

BaseCarriedObject* BaseGatherer::Put(::ConsumableType kind) { return _stack.GetItemOfType(kind); }

BaseCarriedObject* BaseGatherer::PutEndObject() { return _stack.Pop(); }

void BaseGatherer::Clear() { _stack.Clear(); }

void BaseGatherer::VisitHeldItems(HeldItems& held) {
    for (const BaseCarriedObject* item : _stack.ConsumableObjects()) held.Item(item, "stack");
}

bool BaseGatherer::IsAvailable(BaseStorage*, bool isLoadingToStorage) {
    // Unloading is allowed even with an empty stack; Put and PutEndObject then answer with
    // nullptr.
    return !_stack.IsFull() || isLoadingToStorage;
}

void BaseGatherer::OnSuccessGather(BaseCarriedObject* item) {
    // Consecutive items lean one way and the other; the bottom one by -RotationInStack.
    const float sign = _stack.CurrentPlaceIndex() % 2 == 1 ? 1.f : -1.f;
    engine::Transform& t = item->transform();
    t.SetParent(_stack.StartPoint());
    // Cleared before the tween starts, so the tilt does not depend on how the item was turned when
    // it was picked up.
    t.SetRotation(engine::Quaternion::Identity());
    // A RotationInStack component of 10 becomes -10 at place index 0, 10 at index 1 and -10 again
    // at index 2. The turn is given the same duration as the jump.
    engine().Tweens().LocalRotate(t, item->RotationInStack() * sign, _jumpTime);
}

void BaseGatherer::InvokeGaherEvent(::ConsumableType kind) { GatherEvent.Invoke(kind); }
