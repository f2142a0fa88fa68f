/*
 * Spreads items over several stacks in turn and runs the timed transfer that other classes steer
 * through events. GatherRoutine keeps calling StartPut at intervals; PutRoutine then repeats
 * CheckingEvent and SuccessEvent until a check fails. _isReady links the two, so that one transfer
 * runs at a time. Pushing and popping move _count and _currentStackIndex together, and the order
 * in which stacks are filled and emptied rests on that pair. Awake has to run before transfers,
 * since it creates both coroutines.
 */
#include "storages/BaseStorage.h"

#include <utility>

#include "customers/ConsumersQueue.h"
#include "gatherers/BaseGatherer.h"
#include "items/BaseCarriedObject.h"
#include "items/CarriedObjectsStack.h"
#include "platform/core/Engine.h"
#include "platform/random/Random.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/trace/TraceLog.h"
#include "platform/ui/Text.h"
#include "production/BaseFabric.h"

BaseStorage::BaseStorage() = default;
BaseStorage::~BaseStorage() = default;

void BaseStorage::Fields(engine::FieldVisitor& v) {
    v.Field("_timeOffset", _timeOffset);
    v.Field("_consumableType", _consumableType);
    v.Field("_stacks", _stacks);
    v.Field("_counterText", _counterText);
    v.Field("_fabric", _fabric);
    v.Field("_jumpPower", _jumpPower);
    v.Field("_jumpTime", _jumpTime);
    v.Field("_usagePositions", _usagePositions);
    v.Field("_queue", _queue);
}

void BaseStorage::Awake() {
    ResetPositions();
    _currentStackIndex = 0;
    _isReady = true;
    for (auto& stack : _stacks) stack->Init();
    _waiter = engine::WaitForSeconds{_timeOffset};
    _offsetBetweenPut = std::make_unique<CoroutineWrapper::CoroutineObject>(*this, [this] { return PutRoutine(this); });
    _gatherCoroutine = std::make_unique<CoroutineWrapper::CoroutineObject>(*this, [this] { return GatherRoutine(this); });
    _gatherWaiter = engine::WaitForSeconds{_timeOffset};
    _targets.clear();
}

// ---- counter

void BaseStorage::SetCount(std::int32_t count) {
    // This is a running number kept beside the stacks; GetCount adds up the stacks themselves.
    _count = count;
    RefreshCounter();
}

void BaseStorage::SetMaxCount(std::int32_t maxCount) {
    _maxCount = maxCount;
    RefreshCounter();
}

// Shown as count and limit, for example "3/10".
void BaseStorage::RefreshCounter() { SetCounterText(std::to_string(Count()) + "/" + std::to_string(MaxCount())); }

void BaseStorage::SetCounterText(std::string text) {
    if (_counterText) _counterText->SetText(std::move(text));
}

// Wraps round at both ends: with four stacks, 4 becomes 0 and -1 becomes 3. It does not count on
// past the end, so 6 also becomes 0.
void BaseStorage::SetCurrentStackIndex(std::int32_t index) {
    const auto last = static_cast<std::int32_t>(_stacks.size()) - 1;
    if (index < 0) index = last;
    if (index > last) index = 0;
    _currentStackIndex = index;
}

// ---- usage positions and queue

void BaseStorage::ResetPositions() {
    // Starts again from the full list, so positions handed out earlier count as free once more.
    _availablePositions.clear();
    for (engine::Transform* position : _usagePositions) _availablePositions.push_back(position);
}

// Kind and flag are ignored here: while there is room, anything is needed.
bool BaseStorage::NeedConsumable(::ConsumableType, bool) { return !IsFull(); }

engine::Transform* BaseStorage::GetPosition() {
    if (_availablePositions.empty()) return nullptr;
    // The upper bound is exclusive of the last listed position on purpose: it
    // is left for when it is the only one.
    const auto available = static_cast<std::int32_t>(_availablePositions.size());
    const std::int32_t index = engine::Rng().Range(0, available - 1);
    engine::Transform* position = _availablePositions[static_cast<std::size_t>(index)];
    // Taken out of the free list, so nobody else is given the same place until AddPosition brings
    // it back.
    _availablePositions.erase(_availablePositions.begin() + index);
    return position;
}

Consumer* BaseStorage::GetConsumer() { return _queue ? _queue->GetConsumer() : nullptr; }

// A returned position goes to the end, where GetPosition passes it over while others are free:
// from A, B, C, taking and returning A leaves B, C, A, and the next draw is B or C. Return each
// one once, as duplicates are not checked.
void BaseStorage::AddPosition(engine::Transform* pos) { _availablePositions.push_back(pos); }

void BaseStorage::AddConsumer(Consumer* consumer) {
    if (_queue) _queue->Add(consumer);
}

bool BaseStorage::HasAvailableUsagePosition() { return !_availablePositions.empty(); }

bool BaseStorage::HasAvailableQueuePosition() { return _queue && _queue->HasPlace(); }

// ---- routines

void BaseStorage::StartPutProcess() {
    if (_gatherCoroutine) _gatherCoroutine->Start();
}

void BaseStorage::StopPutProcess() {
    // Ends only the repeated attempts; a transfer already under way goes on until its check fails
    // or StopPut is called.
    if (_gatherCoroutine) _gatherCoroutine->Stop();
}

void BaseStorage::StartPut() {
    // While a transfer runs _isReady is false, so the regular calls from GatherRoutine do not
    // restart it.
    if (_isReady && _offsetBetweenPut) _offsetBetweenPut->Start();
}

void BaseStorage::StopPut() {
    // Stopping cuts PutRoutine off at its wait, before it can set the flag itself. Left false, it
    // would make StartPut refuse from then on.
    _isReady = true;
    if (_offsetBetweenPut) _offsetBetweenPut->Stop();
}

engine::Routine BaseStorage::GatherRoutine(BaseStorage* storage) {
    while (true) {
        // The wait comes first, so the first attempt is made one interval after StartPutProcess.
        co_await storage->_gatherWaiter;
        storage->StartPut();
    }
}

engine::Routine BaseStorage::PutRoutine(BaseStorage* storage) {
    storage->_isReady = false;
    while (true) {
        // Checks before it waits: if three checks succeed and the fourth fails, there are three
        // SuccessEvents one interval apart, then one FailEvent.
        if (!storage->CheckingEvent.Invoke()) {
            // Raised while _isReady is still false, so a listener that calls StartPut from here is
            // turned away.
            storage->FailEvent.Invoke();
            storage->_isReady = true;
            co_return;
        }
        storage->SuccessEvent.Invoke();
        co_await storage->_waiter;
    }
}

// ---- stack selection and transfers

bool BaseStorage::HasRoom() const {
    // The last stack is the last in turn. With three equal stacks of 5 filled evenly, it takes the
    // 15th item, so once it is full the others are too.
    if (_stacks.empty() || Count() >= MaxCount() || _stacks.back()->IsFull()) return false;
    const auto index = static_cast<std::size_t>(_currentStackIndex);
    return index < _stacks.size() && !_stacks[index]->IsFull();
}

CarriedObjectsStack* BaseStorage::GetCurrentStackForPush() {
    if (_stacks.empty() || Count() == MaxCount()) return nullptr;
    CarriedObjectsStack* last = _stacks.back().get();
    if (last->IsFull()) return last;
    // Count and index move on before the item is in the stack, so call this once for each item and
    // push to the result. With three stacks and index 2, it returns stack 2 and leaves the index
    // at 0.
    SetCount(Count() + 1);
    const std::int32_t index = _currentStackIndex;
    SetCurrentStackIndex(index + 1);
    return _stacks[static_cast<std::size_t>(index)].get();
}

CarriedObjectsStack* BaseStorage::GetCurrentStackForPop() {
    if (_stacks.empty()) return nullptr;
    // The first stack is filled first and emptied last, so when it is empty the whole storage is
    // taken to be empty. The index goes back to the start and the count stays as it is.
    if (_stacks.front()->IsEmpty()) {
        SetCurrentStackIndex(0);
        return _stacks.front().get();
    }
    SetCount(Count() - 1);
    // Steps back before reading, the reverse of a push: from index 0 of three stacks it goes to 2,
    // the stack that got the latest item.
    SetCurrentStackIndex(_currentStackIndex - 1);
    return _stacks[static_cast<std::size_t>(_currentStackIndex)].get();
}

BaseCarriedObject* BaseStorage::GetObject() {
    CarriedObjectsStack* stack = GetCurrentStackForPop();
    return stack ? stack->Pop() : nullptr;
}

void BaseStorage::PushObject(BaseCarriedObject* carriedObject, float jumpForce, float time) {
    // Raised before a stack is chosen, so listeners still see the old count and also hear of an
    // item that then finds no place. The caller is not told of that either; HasRoom answers it
    // beforehand.
    PushEvent.Invoke();
    if (CarriedObjectsStack* stack = GetCurrentStackForPush()) stack->Push(carriedObject, jumpForce, time);
}

std::int32_t BaseStorage::GetCount() const {
    std::int32_t count = 0;
    for (const auto& stack : _stacks) count += stack->Count();
    return count;
}

std::int32_t BaseStorage::GetMaxCount() const {
    std::int32_t count = 0;
    for (const auto& stack : _stacks) count += stack->MaxSize();
    return count;
}

std::vector<BaseCarriedObject*> BaseStorage::GetAllArrived() {
    std::vector<BaseCarriedObject*> all;
    for (auto& stack : _stacks) {
        // Grouped by stack, not by order of arrival: with six items over three stacks, 1 and 4
        // come before 2 and 5.
        for (BaseCarriedObject* item : stack->GetAllArrived()) all.push_back(item);
    }
    return all;
}

std::vector<BaseCarriedObject*> BaseStorage::GetAll() {
    std::vector<BaseCarriedObject*> all;
    for (auto& stack : _stacks) {
        for (BaseCarriedObject* item : stack->GetAll()) all.push_back(item);
    }
    return all;
}

// ---- IUpgradable

void BaseStorage::UpgradeCapacity(std::int32_t newValue) { SetMaxCount(newValue); }

// Does nothing here, so an upgrade of speed leaves the transfer interval unchanged.
void BaseStorage::UpgradeSpeed(float) {}

void BaseStorage::VisitHeldItems(HeldItems& held) {
    static constexpr std::string_view kStackNames[] = {"stack 0", "stack 1", "stack 2", "stack 3", "stack 4", "stack 5"};
    for (std::size_t i = 0; i < _stacks.size(); ++i) {
        // The numbered names reach up to the sixth stack; items in a seventh or later one are all
        // reported as "stack".
        const std::string_view as = i < std::size(kStackNames) ? kStackNames[i] : "stack";
        for (const BaseCarriedObject* item : _stacks[i]->ConsumableObjects()) held.Item(item, as);
    }
}

void BaseStorage::TracePut(const BaseGatherer& from, const BaseCarriedObject& item) {
    // Raised ahead of the trace check, so the cue does not depend on tracing being on. It carries
    // the count as it stands at the call.
    engine().Cues().Raise(engine::Cue::Put, transform().Position(), Count(), static_cast<std::int32_t>(item.ConsumableType()));
    engine::TraceLog& trace = engine().Trace();
    if (!trace.Enabled()) return;
    trace.Emit(engine::trace::Put, {{"gatherer", from.gameObject().Path()},
                       {"storage", gameObject().Path()},
                       {"kind", ConsumableTypeName(item.ConsumableType())}});
}
