/*
 * Plans a waiter's trips by matching unfinished order lines with paths that end at the line's
 * table. SelectStorage plans with empty hands and OnPutNotLastItem with dishes in hand; both set
 * the busy flag, let FindResource choose between source and table, and stop listening to events
 * only if the waiter is still busy afterwards. GoToTrashcan and GoToWaitPoint close a plan and
 * turn listening on again when the hands are empty. The arrival at the wait point then triggers
 * one more look for work.
 */
#include "staff/Waiter.h"

#include <algorithm>

#include "customers/TableOrderLoader.h"
#include "gatherers/AssistantGatherer.h"
#include "items/BaseCarriedObject.h"
#include "items/Order.h"
#include "movement/NPCMover.h"
#include "platform/core/Transform.h"
#include "platform/scene/FieldVisitor.h"
#include "storages/TableStorage.h"

void Waiter::Fields(engine::FieldVisitor& v) {
    Cashier::Fields(v);
    v.Field("_tables", _tables, engine::Required{});
}

void Waiter::SubscribeEvents() {
    Cashier::SubscribeEvents();
    for (TableOrderLoader* table : _tables) {
        // OnEvent is inherited, not Waiter's own, so Cashier is named as the type under which
        // object and method are subscribed together.
        table->StartQuestEvent.Subscribe<Cashier>(this, &Waiter::OnEvent);
        table->AddConsumableEvent.Subscribe<Cashier>(this, &Waiter::OnEvent);
        table->CompletedQuestEvent.Subscribe<Cashier>(this, &Waiter::OnEvent);
    }
    // The mover reports every goal it reaches here, sources and tables included; _selectOnArrival
    // picks out the walks to the wait point.
    if (_mover) _mover->GoalAchievingEvent.Subscribe(this, &Waiter::OnArrivedAtWaitPoint);
}

// The order of the result is the priority, since the planners take the first line that fits. The
// pointers belong to the tables and the list is built afresh on each call, so it should not be
// kept.
std::vector<Order*> Waiter::FormOrders() const {
    std::vector<Order*> lines;
    for (TableOrderLoader* table : _tables) {
        if (!table || table->FullOrders().empty() || table->Consumers().empty()) continue;
        for (Order* line : table->FullOrders()) {
            if (!line->IsComplete()) lines.push_back(line);
        }
    }
    return lines;
}

TableOrderLoader* Waiter::TableOf(const Order& line) const {
    for (TableOrderLoader* table : _tables) {
        const auto& whole = table->FullOrders();
        // Compared by address: the line must be the table's own Order, and an equal copy would
        // find no table.
        if (std::find(whole.begin(), whole.end(), &line) != whole.end()) return table;
    }
    return nullptr;
}

ConsumableWithPath* Waiter::MutablePathOf(const Order& line) {
    TableOrderLoader* table = TableOf(line);
    if (!table) return nullptr;
    for (ConsumableWithPath& path : _storagesWithPath) {
        // Storage and kind must both match, so a table that orders three kinds needs three paths.
        // A line without one is passed over by the planners.
        if (path.GetStorage() == table->Storage() && path.ConsumableType() == line.ConsumableType()) return &path;
    }
    return nullptr;
}

const ConsumableWithPath* Waiter::PathOf(const Order& line) const {
    // The cast does no harm to a const waiter, because MutablePathOf only searches and the result
    // goes back out as const.
    return const_cast<Waiter*>(this)->MutablePathOf(line);
}

void Waiter::SelectStorage() {
    // Cleared before the checks below, so even a call that is turned away uses up the look due on
    // arrival.
    _selectOnArrival = false;
    if (IsBusy() || (_gatherer && !_gatherer->Stack().IsEmpty())) return;
    SetCurrentStorage(nullptr);
    for (Order* line : FormOrders()) {
        if (line->CurrentCount() >= line->Count()) continue;
        ConsumableWithPath* path = MutablePathOf(*line);
        if (!path) continue;
        auto* top = dynamic_cast<TableStorage*>(path->GetStorage());
        if (!top || !top->NeedConsumable(line->ConsumableType(), false)) continue;
        SetCurrentStorage(path);
        _currentTable = TableOf(*line);
        // Set before FindResource, which may take it back; the check after it reads the outcome.
        SetIsBusy(true);
        FindResource(*path);
        // Left idle (its source dry and the source's fabric idle, or not built), it keeps listening:
        // the fabric's next cycle or a table wakes it.
        if (IsBusy()) TurnOffEvents();
        return;
    }
}

void Waiter::FindResource(ConsumableWithPath& path) {
    // One held dish of the kind is enough to go to the table first, even if the line lacks three.
    const bool holdsKind = _gatherer && _gatherer->Stack().HasItemOfType(path.ConsumableType());
    if (!holdsKind) {
        Cashier::FindResource(path);
        return;
    }
    SetCurrentStorage(&path);
    StopChangingPosition();
    // Already standing there: the table goes on taking what it needs.
    if (_mover && _mover->Target() == path.LoadPoint() && path.LoadPoint() &&
        (transform().Position() - path.LoadPoint()->Position()).Magnitude() <= _mover->StopDistance() + 0.01f)
        return;
    WalkToLoadPoint();
}

void Waiter::ChangeTable() {
    // Walking to a source with empty hands past a table: nothing to re-plan.
    if (_gatherer && _gatherer->Stack().IsEmpty()) return;
    OnPutNotLastItem();
}

// Also what an arrival at a load point runs, so each stop at a table plans the next one from what
// is held at that moment.
void Waiter::OnPutNotLastItem() {
    ForgetArrivalAtLoadPoint();
    if (!CurrentStorage()) return;
    // The conditional makes a temporary list that the reference keeps alive, so this is a
    // snapshot, empty without a gatherer.
    const auto& held = _gatherer ? _gatherer->Stack().ConsumableObjects() : std::vector<BaseCarriedObject*>{};
    // Lines are compared with the kind of the first held item only. Empty hands give Null, and
    // since any_of is false on an empty list, the loop then ends in GoToTrashcan, which just turns
    // listening on.
    const ::ConsumableType first = held.empty() ? ::ConsumableType::Null : held.front()->ConsumableType();
    for (Order* line : FormOrders()) {
        if (line->CurrentCount() >= line->Count() || line->ConsumableType() != first) continue;
        ConsumableWithPath* path = MutablePathOf(*line);
        TableOrderLoader* table = TableOf(*line);
        if (!path || !table) continue;
        auto* top = dynamic_cast<TableStorage*>(path->GetStorage());
        if (!top) continue;
        const bool wantsSomethingHeld = std::any_of(held.begin(), held.end(), [top](BaseCarriedObject* item) {
            return top->NeedConsumable(item->ConsumableType(), false);
        });
        if (!wantsSomethingHeld || !top->NeedConsumable(line->ConsumableType(), false)) continue;
        _currentTable = table;
        SetIsBusy(true);
        FindResource(*path);
        if (IsBusy()) TurnOffEvents();
        return;
    }
    GoToTrashcan();
}

void Waiter::GoToTrashcan() {
    ForgetArrivalAtLoadPoint();
    if (!_gatherer || _gatherer->Stack().IsEmpty()) {
        TurnOnEvents();
        return;
    }
    StopChangingPosition();
    BaseWorkerAI::GoToTrashcan();
}

void Waiter::OnPutLastItem() {
    SetGoingToTrashcan(false);
    TurnOnEvents();
    // SelectStorage returns at once while the waiter is busy, so the flag is cleared before it.
    SetIsBusy(false);
    SelectStorage();
    if (!_gatherer || _gatherer->Stack().IsEmpty()) {
        GoToWaitPoint();
    } else {
        GoToTrashcan();
    }
}

void Waiter::GoToWaitPoint() {
    StopChangingPosition();
    // Otherwise reaching the wait point could be taken for an arrival at a table.
    ForgetArrivalAtLoadPoint();
    SetGoingToTrashcan(false);
    TurnOnEvents();
    SetIsBusy(false);
    // Set before the walk starts, so that an arrival reported straight away still finds it.
    _selectOnArrival = true;
    WalkTo(_waitPoint);
}

// At its wait point it looks for work once: a table may have gone on lacking
// dishes while no event came.
void Waiter::OnArrivedAtWaitPoint() {
    if (!_selectOnArrival) return;
    _selectOnArrival = false;
    // Events are off while a plan is being carried out, and such a plan is left alone.
    if (EventsOn()) SelectStorage();
}
