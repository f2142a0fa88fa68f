// The self-service customer: it draws its own order, walks from shelf to shelf
// picking the goods up itself, then joins the shortest checkout line.
//
// Order generation runs before its first frame and on every later life from
// the pool (one frame after it is spawned, once the generator has placed it):
// it asks the order generator twice, and with nothing drawn retries every
// _waitFreePlaceOnShelf seconds. With an order it searches a shelf for its
// first unfinished line (the only line a shelf serves it for): when that shelf
// is open and has room in its queue (queue mode) or a free usage position
// (position mode), it goes there; otherwise it waits and searches again. A shelf is
// searched again whenever a line completes, and also on the retry period while
// none had room, so a customer never stands forever beside a shelf it needs.
// With every line complete it joins the checkout whose line is shortest (ties:
// the one registered last) among those with a free place, and only then
// releases its shelf: with no checkout standing yet, or every line full, it
// stays where it is and retries, so each customer in a line has a place of
// its own.
#pragma once

#include <memory>
#include <vector>

#include "customers/AvailableOrderLoaders.h"
#include "customers/AvailableShelfs.h"
#include "customers/Consumer.h"
#include "platform/core/Handle.h"

class BaseStorage;
class OrderGenerator;
namespace engine {
class Transform;
}

class IndependentConsumer : public Consumer {
public:
    IndependentConsumer();
    ~IndependentConsumer() override;

    void Constructor(OrderGenerator* generator, AvailableShelfs* shelfs, AvailableOrderLoaders* loaders);
    void Inject(engine::Container& container) override;
    void Fields(engine::FieldVisitor& v) override;

    using Consumer::StartQuest;
    void StartQuest(std::vector<Order*> orders, ::MoneyStorage* moneyStorage) override;
    void OnSpawned(engine::ObjectPool& pool) override;
    void OnDespawned() override;

    // The shelf it queues at or stands beside; nullptr once that shelf is gone.
    BaseStorage* Shelf() const { return _shelf.Get(); }
    bool IsShopping() const { return _shopping; }

protected:
    void Start() override;
    void OnEnable() override;

private:
    static engine::Routine GenerateNextFrame(IndependentConsumer* self);
    void OrderGeneration();
    void Retry();
    void FindShelf();
    void ReleaseShelf();
    void GoToCheckout();
    void WalkToShelfPosition();

    float _waitFreePlaceOnShelf = 2.f;
    bool _stayOnQueue = true;
    OrderGenerator* _generator = nullptr;
    AvailableShelfs* _shelfs = nullptr;
    AvailableOrderLoaders* _loaders = nullptr;
    // A shelf may go before its customers (with its object); the handle says so.
    engine::Handle<BaseStorage> _shelf;
    engine::Transform* _shelfPosition = nullptr;
    bool _started = false;
    // Between adopting an order and joining a checkout.
    bool _shopping = false;
    // An order was adopted in this life.
    bool _ordered = false;
    std::unique_ptr<CoroutineWrapper::Timer> _refindTimer;
    std::unique_ptr<CoroutineWrapper::Timer> _positionTimer;
};
