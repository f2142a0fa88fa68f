// The hired worker of a counter, in one of two ways (_withGathering):
//
//   standing  it waits by a counter served by a cashier. A customer stepping
//             in while its hands are empty makes the counter send it to fetch
//             the order (MakeOrder): it walks to the sales counter, picks up
//             what the order still lacks, walks back into the counter, whose
//             trade hands the goods over. While the customer lacks something
//             that is laid out on the sales counter it goes again (the try
//             timer, restarted by the sales counter's PushEvent and by its
//             hands going empty).
//   gathering a stocking worker driven by demand: whenever a customer gets an
//             order, an item is handed over, a kind becomes available, a
//             target takes an item or a source starts a cycle, it picks the
//             target with the longest customer queue (_storagesWithQueue) or
//             the fewest items among the kinds on offer, fetches a load and
//             unloads it; what is left when the target fills goes to the
//             trashcan. A dry source leaves it idle until its fabric works.
//
// It may serve at any self-service checkout (ICashier is an ITrader). The
// order lines it fetches for are held by handle: the customer may leave and
// its lines go back to their pool while it walks.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "customers/ICashier.h"
#include "frame/coroutines/CoroutineObject.h"
#include "frame/coroutines/Timer.h"
#include "platform/core/Handle.h"
#include "platform/routines/Routine.h"
#include "staff/BaseWorkerAI.h"
#include "staff/ConsumableWithPath.h"

class OrderLoader;

class Cashier : public BaseWorkerAI, public ICashier {
public:
    Cashier();
    ~Cashier() override;

    void Fields(engine::FieldVisitor& v) override;

    // ICashier
    HumanGatherer* Hands() const override;
    bool WithGathering() const override { return _withGathering; }
    void MakeOrder(const std::vector<Order*>& orders) override;
    void WaitTryGather() override;

    const std::vector<ConsumableWithPath>& StoragesWithPath() const { return _storagesWithPath; }
    const ConsumableWithPath* CurrentStorage() const { return _currentStorage; }
    // The live lines a standing cashier is fetching for.
    std::vector<Order*> Orders() const;
    ::OrderLoader* OrderLoader() const { return _orderLoader; }
    bool StoragesWithQueue() const { return _storagesWithQueue; }

    void TurnOnEvents() override;
    void TurnOffEvents() override;
    void SelectStorage() override;
    void GoToLoadPoint() override;
    void GoToTrashcan() override;
    void OnPutLastItem() override;
    void OnPutNotLastItem() override;
    void GoToWaitPoint() override;
    // Walk on to the current path's next way point.
    void ChangePosition();

protected:
    void Awake() override;
    void Start() override;

    virtual void FindResource(ConsumableWithPath& path);
    // The path to restock next, or -1 when none can be worked.
    virtual std::int32_t FindStorageWithMinimalCount();
    // Whatever reached the current path's load point is to be done there.
    virtual void OnArrivedAtLoadPoint() { GoToTrashcan(); }
    // Subscribes what TurnOnEvents switches on; a subclass adds its own.
    virtual void SubscribeEvents();

    void SetCurrentStorage(ConsumableWithPath* path) { _currentStorage = path; }
    bool EventsOn() const { return _eventsOn; }
    void OnEvent();
    // The walk to the load point of the current path, done on arrival.
    void WalkToLoadPoint();
    void StopChangingPosition() { _changingPosition = false; }
    void ForgetArrivalAtLoadPoint() { _unloadOnArrival = false; }

    bool _withGathering = false;
    engine::Transform* _standingWaitPoint = nullptr;
    std::vector<ConsumableWithPath> _storagesWithPath;
    ::OrderLoader* _orderLoader = nullptr;
    bool _storagesWithQueue = false;

private:
    engine::Routine GatherOrderRoutine();
    bool CheckAvailableResouces() const;
    void TryGather();
    void GatherOrder();
    void OnArrived();
    void OnHandsEmptied();
    void OnTargetFailed();
    std::int32_t QueueLength(const ConsumableWithPath& path) const;
    bool OnOffer(::ConsumableType kind) const;

    ConsumableWithPath* _currentStorage = nullptr;
    std::vector<engine::Handle<Order>> _orders;
    bool _hasOrder = false;
    std::unique_ptr<CoroutineWrapper::CoroutineObject> _gatherOrder;
    engine::WaitForSeconds _gatherWaiter{0.2f};
    std::unique_ptr<CoroutineWrapper::TimerWithProbability> _tryGatherTimer;
    std::unique_ptr<CoroutineWrapper::TimerWithProbability> _waitTimer;
    bool _eventsOn = false;
    bool _subscribed = false;
    bool _changingPosition = false;
    bool _unloadOnArrival = false;
    bool _gatherOnArrival = false;
    bool _tryOnHandsEmptied = false;
};
