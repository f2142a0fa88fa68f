#include "storages/MoneyStorage.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "frame/guards/MoneyFlow.h"
#include "frame/save/OwnerLoad.h"
#include "frame/save/RecordRepair.h"
#include "frame/save/Saver.h"
#include "gatherers/IMoneyGatherer.h"
#include "gatherers/PlayerGatherer.h"
#include "movement/Player.h"
#include "platform/container/Container.h"
#include "platform/core/Engine.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/Renderer.h"
#include "platform/tween/TweenManager.h"
#include "production/BaseFabric.h"
#include "storages/BodyComponent.h"

MoneyStorage::MoneyStorage() = default;
MoneyStorage::~MoneyStorage() = default;

void MoneyStorage::Inject(engine::Container& container) {
    Storage::Inject(container);
    Constructor(container.Resolve<BaseCarriedObject::Factory<CarriedMoney>>());
}

void MoneyStorage::Fields(engine::FieldVisitor& v) {
    Storage::Fields(v);
    v.Field("_initCount", _initCount, engine::Range{0, kMostInitialBills});
    v.Field("_timeBeforeSaveMoney", _timeBeforeSaveMoney);
    v.Field("_storageRenderer", _storageRenderer);
}

// ---- life cycle

std::vector<std::string> MoneyStorage::RecordFileNames() const { return {gameObject().Name() + scene().Name()}; }

void MoneyStorage::Awake() {
    _savePath = RecordFileNames().front();
    Storage::Awake();
    SetMaxCount(GetMaxCount());
    if (std::optional<StorageModel> saved = SaveSystem::LoadForOwner<StorageModel>(_savePath)) {
        _model = *saved;
        // A pile keeps more bills than it shows (they wait in the record for room), so only a count below zero is wrong.
        _model.SetCount(SaveSystem::Repaired(*this, _savePath, "_count", _model.Count(), 0,
                                             std::numeric_limits<std::int32_t>::max()));
        _initCount = _model.Count();
    } else {
        _model = StorageModel{};
    }
    _loaded = true;
    _waiterSave = engine::WaitForSeconds{_timeBeforeSaveMoney};
    _delayedSave = std::make_unique<CoroutineWrapper::CoroutineObject>(*this, [this] { return DelayedSave(this); });
}

// The record holds every bill of the pile, the saved or starting ones
// included, from the first frame on; only as many as the stacks hold are laid
// out, the others wait in the record for room. A pile saved with more bills
// than it can show (or with a count no pile could hold) starts at once and
// loses none of them.
void MoneyStorage::Start() {
    _restored = true;
    const std::int32_t bills = std::max(_initCount, 0);
    _model.SetCount(bills);
    _waiting = bills;
    LayOutWaiting();
    if (GetCount() == 0) ShowVisual(false);
    if (bills > 0) Save();
}

// Bills from the record onto the free places, each counted into the level's
// money as it appears; a level without a money pool keeps them waiting.
void MoneyStorage::LayOutWaiting() {
    while (_waiting > 0 && HasRoom()) {
        CarriedMoney* bill = _moneyFactory.Create();
        if (!bill) return;
        MoneyFlow::Record(*this, MoneyFlow::Reason::Restore, bill->Cost());
        bill->transform().SetPosition(transform().Position());
        ShowVisual(true);
        Storage::PushObject(bill, 1.f, 0.0001f);
        --_waiting;
    }
}

void MoneyStorage::OnEnable() { SetIsReady(true); }

// The second save of a collection dies with the component; it is written now.
void MoneyStorage::OnDisable() {
    if (_delayedSavePending) Save();
}

void MoneyStorage::OnDestroy() {
    // A pile destroyed before its first frame still owes its saved or starting bills.
    if (_loaded && !_restored) _model.SetCount(std::max(_initCount, 0));
    if (_loaded) Save();
    Targets().clear();
}

// ---- who collects

BaseGatherer* MoneyStorage::CollectorOf(engine::Collider& other) const {
    if (Player* player = BodyComponent<Player>(other)) return player->Gatherer();
    // The thief's bag: a money collector of its own body.
    if (auto* collector = BodyComponent<IMoneyGatherer>(other)) return dynamic_cast<BaseGatherer*>(collector);
    return nullptr;
}

void MoneyStorage::OnTriggerEnter(engine::Collider& other) {
    BaseGatherer* gatherer = CollectorOf(other);
    if (!gatherer) return;
    Targets().push_back(gatherer);
    StartPut();
}

void MoneyStorage::OnTriggerExit(engine::Collider& other) {
    BaseGatherer* gatherer = CollectorOf(other);
    if (!gatherer) return;
    auto& targets = Targets();
    if (auto it = std::find(targets.begin(), targets.end(), gatherer); it != targets.end()) targets.erase(it);
}

bool MoneyStorage::CheckingAvailability() {
    for (BaseGatherer* gatherer : Targets()) {
        if (gatherer->IsAvailable(this, false)) return true;
    }
    return Fabric() && !Fabric()->IsReady();
}

BaseGatherer* MoneyStorage::FirstCollector() {
    for (BaseGatherer* gatherer : Targets()) {
        if (dynamic_cast<IMoneyGatherer*>(gatherer) && gatherer->IsAvailable(this, false)) {
            return gatherer;
        }
    }
    return nullptr;
}

// ---- collecting

void MoneyStorage::OnSuccess() {
    BaseGatherer* collector = FirstCollector();
    if (!collector) return;
    std::vector<BaseCarriedObject*> bills = GetAllArrived();
    if (bills.empty()) return;
    for (BaseCarriedObject* bill : GetAll()) {
        if (std::find(bills.begin(), bills.end(), bill) == bills.end()) bills.push_back(bill);
    }

    std::size_t handed = 0;
    std::int64_t amount = 0;
    while (handed < bills.size() && collector->IsAvailable(this, false)) {
        BaseCarriedObject* bill = bills[handed++];
        amount += bill->Cost();
        collector->Gather(bill);
    }

    // What the collector could not carry goes back on the pile, counted once.
    SetCurrentStackIndex(0);
    SetCount(Count() - static_cast<std::int32_t>(bills.size()));
    for (std::size_t i = handed; i < bills.size(); ++i) {
        BaseCarriedObject* bill = bills[i];
        engine().Tweens().Kill(&bill->transform());
        if (CarriedObjectsStack* stack = GetCurrentStackForPush()) stack->Push(bill, JumpPower(), JumpTime());
    }

    const auto collected = static_cast<std::int32_t>(handed);
    // Bills carried off (the thief's bag) stay in the record until the
    // carrier is done with them (ForgetCarriedOff).
    const auto* money = dynamic_cast<IMoneyGatherer*>(collector);
    if (!money || !money->KeepsBillsInPileRecord()) _model.SetCount(_model.Count() - collected);
    LayOutWaiting();
    Save();
    // The wallet's record follows the pile's in the same frame, not after its
    // quiet time: a kill in that time would find the bills in neither file. In
    // this order a kill between the two writes can lose the collection, never
    // count it twice.
    if (auto* player = dynamic_cast<PlayerGatherer*>(collector); player && collected > 0) player->Wallet().SaveNow();
    _delayedSavePending = true;
    _delayedSave->Start();
    if (collected > 0 && engine().Trace().Enabled()) {
        const std::string storage = gameObject().Path();
        const std::string gatherer = collector->gameObject().Path();
        engine().Trace().Emit(engine::trace::Collect, {{"storage", storage}, {"gatherer", gatherer}, {"count", collected}});
    }
    if (auto* player = dynamic_cast<PlayerGatherer*>(collector); player && collected > 0) {
        // The "+N" over the player says how much money came, as the balance grows by it,
        // not how many bills: a level's bills may be worth more than one each.
        player->SetGatheredMoneyCount(static_cast<std::int32_t>(
            std::clamp<std::int64_t>(amount, 0, std::numeric_limits<std::int32_t>::max())));
        player->PushMoneyNotification();
    }
    HideVisualLater(Targets().empty() ? collector->JumpTime() : Targets().front()->JumpTime());
}

void MoneyStorage::HideVisualLater(float seconds) {
    if (!_highlightTimer || _highlightDelay != seconds) {
        _highlightDelay = seconds;
        // Bills paid in the meantime keep the pile in sight.
        _highlightTimer = std::make_unique<CoroutineWrapper::Timer>(
            *this,
            [this] {
                if (IsEmpty()) ShowVisual(false);
            },
            seconds, false);
    }
    _highlightTimer->Start();
}

void MoneyStorage::ForgetCarriedOff(std::int32_t bills) {
    if (bills <= 0) return;
    _model.SetCount(std::max(_model.Count() - bills, 0));
    Save();
}

// ---- paying in

// A bill paid onto a full pile goes back to its pool but stays in the record,
// waiting for room; only a record that can count no more throws it away.
void MoneyStorage::PushObject(BaseCarriedObject* carriedObject, float jumpForce, float time) {
    if (!carriedObject) return;
    const std::int32_t held = GetCount();
    const std::int32_t counted = Count();
    ShowVisual(true);
    if (HasRoom()) Storage::PushObject(carriedObject, jumpForce, time);
    if (GetCount() == held) {
        SetCount(counted);
        MoneyFlow::Record(*this, MoneyFlow::Reason::Discard, -static_cast<std::int64_t>(carriedObject->Cost()));
        carriedObject->Despawn();
        if (_model.Count() == std::numeric_limits<std::int32_t>::max()) return;
        ++_waiting;
    }
    _model.SetCount(_model.Count() + 1);
    Save();
}

void MoneyStorage::ShowVisual(bool visible) {
    if (_storageRenderer) _storageRenderer->SetVisible(visible);
}

// ---- saving

void MoneyStorage::Save() {
    _delayedSavePending = false;
    (void)SaveSystem::Saver::SaveAsync(*this, _model, _savePath);
}

engine::Routine MoneyStorage::DelayedSave(MoneyStorage* storage) {
    co_await storage->_waiterSave;
    storage->Save();
}
