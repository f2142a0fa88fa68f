#include "customers/IndependentConsumer.h"

#include <algorithm>

#include "customers/ConsumersQueue.h"
#include "customers/IndependentOrderLoader.h"
#include "items/Order.h"
#include "customers/OrderGenerator.h"
#include "frame/coroutines/Timer.h"
#include "gatherers/ConsumerGatherer.h"
#include "movement/NPCMover.h"
#include "platform/container/Container.h"
#include "platform/scene/FieldVisitor.h"
#include "presentation/ConsumerGathererView.h"
#include "storages/BaseStorage.h"
#include "storages/MoneyStorage.h"

IndependentConsumer::IndependentConsumer() = default;
IndependentConsumer::~IndependentConsumer() = default;

void IndependentConsumer::Constructor(OrderGenerator* generator, AvailableShelfs* shelfs,
                                      AvailableOrderLoaders* loaders) {
    _generator = generator;
    _shelfs = shelfs;
    _loaders = loaders;
}

void IndependentConsumer::Inject(engine::Container& container) {
    // The generator may be null, in which case OrderGeneration() just keeps the retry timer going;
    // the two lists are required.
    Constructor(container.TryResolve<OrderGenerator>(), &container.Resolve<AvailableShelfs>(),
                &container.Resolve<AvailableOrderLoaders>());
}

void IndependentConsumer::Fields(engine::FieldVisitor& v) {
    Consumer::Fields(v);
    v.Field("_waitFreePlaceOnShelf", _waitFreePlaceOnShelf);
    v.Field("_stayOnQueue", _stayOnQueue);
}

void IndependentConsumer::Start() {
    _refindTimer = std::make_unique<CoroutineWrapper::Timer>(*this, [this] { Retry(); }, _waitFreePlaceOnShelf, true);
    _positionTimer = std::make_unique<CoroutineWrapper::Timer>(*this, [this] { WalkToShelfPosition(); }, 1.f, false);
    // Both timers must exist by now, because this call may start or stop them. _started is set
    // afterwards, so an enable that comes before Start() does not schedule a second draw.
    OrderGeneration();
    _started = true;
}

void IndependentConsumer::OnEnable() {
    // The pool enables a reused customer before its generator places it; a walk
    // started now would be dropped by that placement.
    if (_started) StartCoroutine(GenerateNextFrame(this));
}

engine::Routine IndependentConsumer::GenerateNextFrame(IndependentConsumer* self) {
    co_await engine::WaitForFrame{};
    self->OrderGeneration();
}

void IndependentConsumer::OnSpawned(engine::ObjectPool& pool) {
    Consumer::OnSpawned(pool);
    if (_gatherer) _gatherer->OnSpawned();
}

void IndependentConsumer::OnDespawned() {
    if (_refindTimer) _refindTimer->Stop();
    if (_positionTimer) _positionTimer->Stop();
    if (_gatherer) _gatherer->CompletingOrderEvent.Unsubscribe(this, &IndependentConsumer::FindShelf);
    ReleaseShelf();
    _shopping = false;
    _ordered = false;
    Consumer::OnDespawned();
}

void IndependentConsumer::StartQuest(std::vector<Order*>, ::MoneyStorage* moneyStorage) {
    _moneyStorage.Reset(moneyStorage);
    if (_mover) {
        _mover->GoalAchievingEvent.Unsubscribe<Consumer>(this, &IndependentConsumer::RotateToTrade);
        _mover->GoalAchievingEvent.Subscribe<Consumer>(this, &IndependentConsumer::RotateToTrade);
    }
    _cost = 0;
}

// The retry timer repeats, and a stop from inside its own action does not end
// it: each retry looks at where the customer stands. Done shopping and every
// checkout line full: try the lines again. Shopping and no shelf had room:
// look again. No order yet: draw one. Otherwise (in a checkout line, paid,
// leaving) nothing: a customer draws one order a visit, or its lines would
// stay out, counted against the level's limit of each kind, after it has gone.
void IndependentConsumer::Retry() {
    if (_shopping && IsComplete()) GoToCheckout();
    else if (_shopping && !_shelf) FindShelf();
    else if (!_ordered) OrderGeneration();
}

void IndependentConsumer::OrderGeneration() {
    if (!_orders.empty() || !_generator) {
        if (!_generator && _refindTimer) _refindTimer->Start();
        return;
    }
    std::vector<Order*> orders = _generator->Generate();
    if (orders.empty()) orders = _generator->Generate();
    if (orders.empty()) {
        if (_refindTimer) _refindTimer->Start();
        return;
    }
    if (_refindTimer) _refindTimer->Stop();
    if (_gatherer && _gatherer->View()) _gatherer->View()->TurnPanels(true, orders);
    StartQuest(std::move(orders));
    _shopping = true;
    _ordered = true;
    if (_gatherer) {
        _gatherer->CompletingOrderEvent.Unsubscribe(this, &IndependentConsumer::FindShelf);
        _gatherer->CompletingOrderEvent.Subscribe(this, &IndependentConsumer::FindShelf);
    }
    FindShelf();
}

void IndependentConsumer::ReleaseShelf() {
    BaseStorage* shelf = _shelf.Get();
    // A shelf that is gone has no line or place to give back.
    if (shelf && _stayOnQueue) {
        // Leaves the line itself: the customer at the front is not always the one done.
        if (ConsumersQueue* queue = shelf->Queue()) queue->CompleteQuest(this);
    } else if (shelf && _shelfPosition) {
        shelf->AddPosition(_shelfPosition);
    }
    if (shelf || _shelfPosition) {
        if (_positionTimer) _positionTimer->Stop();
    }
    _shelf.Reset();
    _shelfPosition = nullptr;
}

void IndependentConsumer::FindShelf() {
    if (_refindTimer) _refindTimer->Stop();
    if (_orders.empty()) {
        if (_refindTimer) _refindTimer->Start();
        return;
    }
    // Done: the shelf's place is kept until a checkout line has one free.
    if (IsComplete()) {
        GoToCheckout();
        return;
    }
    ReleaseShelf();
    ConsumerGathererView* view = _gatherer ? _gatherer->View() : nullptr;
    // Only the first unfinished line: a shelf hands its goods to a customer
    // whose first unfinished line is of its kind, so one that waited in a line
    // for a later line of its order would never be served there, and would
    // keep everybody behind it waiting too. With no room for that line it waits.
    auto first = std::find_if(_orders.begin(), _orders.end(), [](const Order* o) { return !o->IsComplete(); });
    BaseStorage* shelf = nullptr;
    if (first != _orders.end() && _shelfs) {
        const auto& shelves = _shelfs->Available();
        auto found = std::find_if(shelves.begin(), shelves.end(), [kind = (*first)->ConsumableType()](const BaseStorage* s) {
            return s->ConsumableType() == kind;
        });
        if (found != shelves.end()) shelf = *found;
    }
    if (shelf && _stayOnQueue && shelf->HasAvailableQueuePosition()) {
        _shelf.Reset(shelf);
        if (view) {
            view->TurnPanels(true, _orders);
            view->TurnPanel();
        }
        shelf->AddConsumer(this);
        return;
    }
    if (shelf && !_stayOnQueue) {
        if (engine::Transform* position = shelf->GetPosition()) {
            _shelf.Reset(shelf);
            _shelfPosition = position;
            if (view) view->TurnPanels(true, _orders);
            if (_positionTimer) _positionTimer->Start();
            return;
        }
    }
    if (_refindTimer) _refindTimer->Start();
}

void IndependentConsumer::WalkToShelfPosition() {
    if (!_shelfPosition || !_mover) return;
    if (_gatherer && _gatherer->View()) _gatherer->View()->TurnPanels(true, _orders);
    _mover->SetTarget(_shelfPosition);
    _mover->MoveToTarget();
}

void IndependentConsumer::GoToCheckout() {
    IndependentOrderLoader* chosen = nullptr;
    if (_loaders) {
        for (IndependentOrderLoader* loader : _loaders->Available()) {
            // Every place of its line taken: a newcomer would stand on nobody's place.
            if (const ConsumersQueue* line = loader->Queue(); line && !line->HasPlace()) continue;
            if (!chosen || loader->QueueLength() <= chosen->QueueLength()) chosen = loader;
        }
    }
    if (!chosen) {
        // No checkout stands yet, or every line is full: keep the goods (and
        // the place at the shelf) and look again later.
        if (_refindTimer) _refindTimer->Start();
        return;
    }
    if (_refindTimer) _refindTimer->Stop();
    if (_gatherer) _gatherer->CompletingOrderEvent.Unsubscribe(this, &IndependentConsumer::FindShelf);
    ReleaseShelf();
    _shopping = false;
    if (_gatherer && _gatherer->View()) {
        _gatherer->View()->TurnPanels(false, {});
        _gatherer->View()->TurnCash();
    }
    chosen->AddConsumerInQueue(this);
    _cost = 0;
}
