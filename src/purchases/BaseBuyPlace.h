// A plot on the floor with a price. The player walks on, stands still, and
// money flies from the player's stack onto the plot in pieces until the price
// is paid or the player's money runs out; what was paid is saved and stays
// paid. When the price still to pay reaches 0 the subclass's Buy() does the
// place's work (raise a building, hire a worker, open the next farm).
//
// The cycle: entering starts the enter wait (_stayToActivateDuration); when it
// ends a player who is steering makes it start again, one who stands still
// starts the payment slot's put routine. That routine paces payment: each
// step with money in hand and a price left starts a money flight unless one
// runs. A flight sends at most five pieces of about a fifth of the price, 0.1 s
// apart in real time; each lands 0.6 s after it left and only then counts.
//
// Money is never lost or made here: a piece counts only for what is still to
// pay, and whatever of it arrives after the price is paid (the last unit paid
// on the spot when the player walks off with one left) goes back to the
// player. The purchase happens once, and the saved price never goes below 0.
// Pieces still in the air when the level goes away are counted as landed; the
// saved price counts them from the moment they leave the wallet.
//
// Scene fields: _stayToActivateDuration, _model {_startCost, _cost,
// _isUnlocked}, _anim, _storage (the payment slot), _counterText, _fillImage.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "frame/coroutines/CoroutineObject.h"
#include "frame/save/BuyPlaceModel.h"
#include "items/IItemHolder.h"
#include "platform/core/Component.h"
#include "platform/events/Event.h"

namespace engine {
class Image;
class Text;
}  // namespace engine
class BaseCarriedObject;
class BaseProceduralAnimation;
class BaseStorage;
class Player;
class PlayerGatherer;

class BaseBuyPlace : public engine::Component, public IItemHolder {
public:
    ~BaseBuyPlace() override;

    engine::Event<> IntermediateEvent;
    engine::Event<> BuyEvent;

    void Fields(engine::FieldVisitor& v) override;
    void Constructor(Player* player) { _player = player; }
    void Inject(engine::Container& container) override;
    // Its price's record: object name + scene name.
    std::vector<std::string> RecordFileNames() const override;

    virtual std::int32_t Cost() const { return _model.Cost(); }
    float StartCost() const { return _model.StartCost(); }
    const std::string& SavePath() const { return _savePath; }
    const BuyPlaceModel& Model() const { return _model; }
    bool IsBought() const { return _bought; }
    BaseStorage* PaymentStorage() const { return _storage; }
    engine::Text* CounterText() const { return _counterText; }
    engine::Image* FillImage() const { return _fillImage; }
    // Money sent and not yet landed.
    std::int32_t InFlight() const;

    virtual void Build(PlayerGatherer* player);
    virtual void FinishBuild();

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    // The pieces in the air are this place's until they land.
    void VisitHeldItems(HeldItems& held) override;

protected:
    // The price write: record, progress image, label, save.
    virtual void SetCost(std::int32_t value);
    void Awake() override;
    void OnDestroy() override;
    virtual void Buy() = 0;
    // A place found bought in its record when the level loads.
    virtual void RestoreBought() = 0;
    // The player walked off and the place is paid.
    virtual void LeftBought() = 0;
    // Before the record is loaded, and after it.
    virtual void Prepare() {}
    virtual void AfterLoad() {}

    void InokeBuyEvent() { BuyEvent.Invoke(); }
    void StopRoutines();
    void SaveModel();
    void ShowPrice();
    // A bought place shows no price.
    void HideLabel();
    BuyPlaceModel& MutableModel() { return _model; }
    Player* GetPlayer() const { return _player; }
    BaseProceduralAnimation* Anim() const { return _anim; }
    // The one way into Buy(): true the first time only.
    bool MarkBought();
    void TraceRefused(std::string_view reason);

    engine::Image* _fillImage = nullptr;

private:
    struct Piece {
        BaseCarriedObject* bill;
        std::int32_t value;
    };

    void CheckPlayerActivity();
    bool CanPay();
    void StartPayment();
    engine::Routine EnterWait();
    engine::Routine Payment();
    engine::Routine LandLater(BaseCarriedObject* bill);
    void Land(BaseCarriedObject* bill);
    void Settle(std::int32_t value);

    float _stayToActivateDuration = 0.f;
    BuyPlaceModel _model;
    BaseProceduralAnimation* _anim = nullptr;
    BaseStorage* _storage = nullptr;
    engine::Text* _counterText = nullptr;

    std::string _savePath;
    std::unique_ptr<CoroutineWrapper::CoroutineObject> _waiter;
    engine::RoutineHandle _payment;
    bool _paymentRunning = false;
    std::vector<Piece> _inFlight;
    Player* _player = nullptr;
    bool _playerInside = false;
    bool _bought = false;
};
