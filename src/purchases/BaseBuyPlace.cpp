/*
 * Takes money for a plot piece by piece and turns a fully paid price into a single Buy(). Stepping
 * in starts the enter wait, which leads through CheckPlayerActivity and Build to the storage's put
 * routine; its events ask CanPay and call StartPayment, and the pieces Payment sends come back
 * through Land and Settle. The price in _model and the list _inFlight belong together: a piece
 * must be in the list before the price is saved and out of it before it is settled, or the record
 * counts it wrongly.
 */
#include "purchases/BaseBuyPlace.h"

#include <algorithm>
#include <limits>

#include "frame/guards/MoneyFlow.h"
#include "frame/save/RecordRepair.h"
#include "frame/save/Saver.h"
#include "gatherers/PlayerGatherer.h"
#include "items/BaseCarriedObject.h"
#include "movement/Player.h"
#include "movement/PlayerMover.h"
#include "frame/save/OwnerLoad.h"
#include "platform/container/Container.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/random/Random.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/trace/TraceEvents.h"
#include "platform/trace/TraceLog.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "presentation/BaseProceduralAnimation.h"
#include "storages/BaseStorage.h"
#include "storages/BodyComponent.h"

namespace {

// Shared by the jump tween and LandLater, so that a piece is counted just as its jump ends; the
// two must stay equal.
constexpr float kPieceFlightTime = 0.6f;
constexpr float kPieceInterval = 0.1f;

}  // namespace

BaseBuyPlace::~BaseBuyPlace() = default;

void BaseBuyPlace::Fields(engine::FieldVisitor& v) {
    v.Field("_stayToActivateDuration", _stayToActivateDuration);
    v.Field("_model", _model);
    v.Field("_anim", _anim);
    v.Field("_storage", _storage);
    v.Field("_counterText", _counterText);
    v.Field("_fillImage", _fillImage);
}

void BaseBuyPlace::Inject(engine::Container& container) { Constructor(container.TryResolve<Player>()); }

std::int32_t BaseBuyPlace::InFlight() const {
    std::int32_t sum = 0;
    for (const Piece& piece : _inFlight) sum += piece.value;
    return sum;
}

void BaseBuyPlace::VisitHeldItems(HeldItems& held) {
    for (const Piece& piece : _inFlight) held.Item(piece.bill, "flight");
}

// ---- creation

std::vector<std::string> BaseBuyPlace::RecordFileNames() const { return {gameObject().Name() + scene().Name()}; }

void BaseBuyPlace::Awake() {
    _savePath = RecordFileNames().front();
    IntermediateEvent.Subscribe(this, &BaseBuyPlace::CheckPlayerActivity);
    if (_storage) {
        _storage->CheckingEvent.Subscribe(this, &BaseBuyPlace::CanPay);
        _storage->SuccessEvent.Subscribe(this, &BaseBuyPlace::StartPayment);
    }
    _waiter = std::make_unique<CoroutineWrapper::CoroutineObject>(*this, [this] { return EnterWait(); });
    Prepare();
    // What the level asks for the place bounds what is still to pay on it.
    const float levelPrice = _model.StartCost();
    if (auto saved = SaveSystem::LoadForOwner<BuyPlaceModel>(_savePath)) {
        _model = *saved;
        // levelPrice was read before the record replaced the whole model, start price included. A
        // price below 1 or from 2e9 up sets no bound of its own, and the upper check also keeps
        // the cast within int32: 250.7 gives 250, 0.5 gives the int32 maximum.
        const auto most = levelPrice >= 1.f && levelPrice < 2e9f ? static_cast<std::int32_t>(levelPrice)
                                                                  : std::numeric_limits<std::int32_t>::max();
        _model.SetCost(SaveSystem::Repaired(*this, _savePath, "_cost", _model.Cost(), 0, most));
    }
    // Sets _bought directly instead of through MarkBought, so loading a paid place raises no
    // building cue and traces no purchase.
    if (_model.Cost() == 0) {
        _bought = true;
        RestoreBought();
        HideLabel();
    }
    SetCost(Cost());
    AfterLoad();
}

void BaseBuyPlace::OnDestroy() {
    if (_waiter) _waiter->Stop();
    // Money already off the player's wallet lands now, so quitting mid-flight
    // loses none of it.
    std::vector<Piece> flying;
    // Emptying the list first makes InFlight() 0 while the pieces are settled. With 10 left and
    // two pieces of 3, the saves then say 7 and 4; with the list still full, SaveModel would
    // subtract the same 6 again and end at 0.
    flying.swap(_inFlight);
    const bool unloading = scene().IsUnloading();
    for (const Piece& piece : flying) {
        // LandLater runs on the bill and calls back into this place, so it has to end before the
        // place is gone.
        piece.bill->StopAllCoroutines();
        Settle(piece.value);
        if (!unloading) piece.bill->Despawn();
    }
}

// ---- the price

void BaseBuyPlace::SetCost(std::int32_t value) {
    _model.SetCost(value);
    ShowPrice();
    SaveModel();
}

void BaseBuyPlace::HideLabel() {
    if (_counterText) _counterText->gameObject().SetActive(false);
}

void BaseBuyPlace::ShowPrice() {
    const std::int32_t value = _model.Cost();
    const float start = _model.StartCost();
    if (_fillImage) _fillImage->SetFillAmount(start > 0.f ? 1.f - static_cast<float>(value) / start : 1.f);
    if (_counterText) _counterText->SetText(std::to_string(value));
}

// Pieces in the air have left the wallet's record already: the place's record
// counts them as landed, so a kill mid-flight keeps them. Landing lowers the
// price by what leaves the flight, and the record stays the same.
void BaseBuyPlace::SaveModel() {
    const std::int32_t flying = InFlight();
    if (flying == 0) {
        (void)SaveSystem::Saver::SaveAsync(*this, _model, _savePath);
        return;
    }
    BuyPlaceModel record = _model;
    // With 10 left and two pieces of 3 in the air the record says 4; after one lands it is 7 less
    // 3, still 4. The floor matters when the last unit was paid on exit while a piece was flying:
    // 0 less 1 is written as 0.
    record.SetCost(std::max(_model.Cost() - flying, 0));
    (void)SaveSystem::Saver::SaveAsync(*this, record, _savePath);
}

bool BaseBuyPlace::MarkBought() {
    if (_bought) return false;
    _bought = true;
    engine().Cues().Raise(engine::Cue::BuildingRises, transform().Position());
    engine::TraceLog& trace = engine().Trace();
    if (trace.Enabled()) trace.Emit(engine::trace::Bought, {{"place", gameObject().Path()}});
    return true;
}

void BaseBuyPlace::TraceRefused(std::string_view reason) {
    engine().Cues().Raise(engine::Cue::Refused, transform().Position());
    engine::TraceLog& trace = engine().Trace();
    if (trace.Enabled()) trace.Emit(engine::trace::Refused, {{"place", gameObject().Path()}, {"reason", reason}});
}

void BaseBuyPlace::StopRoutines() {
    // Ends only the enter wait and the put routine; a Payment under way and the pieces in the air
    // are not touched.
    if (_waiter) _waiter->Stop();
    if (_storage) _storage->StopPut();
}

// ---- entering, standing still, leaving

void BaseBuyPlace::OnTriggerEnter(engine::Collider& other) {
    if (_bought) return;
    Player* player = BodyComponent<Player>(other);
    if (!player) return;
    _player = player;
    _playerInside = true;
    _waiter->Start();
}

engine::Routine BaseBuyPlace::EnterWait() {
    co_await engine::WaitForSeconds{_stayToActivateDuration};
    IntermediateEvent.Invoke();
}

void BaseBuyPlace::CheckPlayerActivity() {
    if (!_player || !_playerInside) return;
    if (_player->Mover() && _player->Mover()->IsActive().Value()) {
        _waiter->Start();
        if (_storage) _storage->StopPut();
        return;
    }
    if (_player->Gatherer()) Build(_player->Gatherer());
}

void BaseBuyPlace::Build(PlayerGatherer* player) {
    if (!player || !_storage) return;
    // Zero is included on purpose of the check: with 20 to pay and an empty wallet the put routine
    // starts and the refusal is raised as well, while CanPay keeps a flight from starting until
    // there is money.
    if (Cost() >= 0 && player->Money() >= 0) _storage->StartPut();
    if (Cost() > 0 && player->Money() <= 0) TraceRefused("no money");
}

void BaseBuyPlace::OnTriggerExit(engine::Collider& other) {
    Player* player = BodyComponent<Player>(other);
    if (!player) return;
    _playerInside = false;
    PlayerGatherer* wallet = player->Gatherer();
    if (wallet) wallet->ExitMoneyChangeZone();
    StopRoutines();
    if (_bought) return;
    // The last unit is paid without a flight. If a piece worth 1 is in the air at that moment, it
    // lands on a price of 0 and Settle hands it back, while MarkBought keeps Land from buying a
    // second time.
    if (Cost() == 1 && wallet && wallet->Money() > 0) {
        const std::int32_t before = wallet->Money();
        wallet->Pay(1);
        // A wallet that cannot trade right now pays nothing, and gets nothing.
        if (wallet->Money() == before - 1) {
            SetCost(0);
            if (MarkBought()) Buy();
        }
    }
    if (Cost() > 0) {
        SaveModel();
        return;
    }
    LeftBought();
}

void BaseBuyPlace::FinishBuild() {
    if (_anim) _anim->Play();
}

// ---- paying

bool BaseBuyPlace::CanPay() {
    if (_bought || !_player || !_player->Gatherer()) return false;
    return _player->Gatherer()->Money() > 0 && Cost() > 0 && Cost() - InFlight() > 0;
}

void BaseBuyPlace::StartPayment() {
    if (_paymentRunning) return;
    // Raised before the start because Payment lowers it itself on its way out. Without a handle
    // there is no routine to do that, so it is lowered here.
    _paymentRunning = true;
    _payment = StartCoroutine(Payment());
    if (!_payment) _paymentRunning = false;
}

engine::Routine BaseBuyPlace::Payment() {
    PlayerGatherer* wallet = _player ? _player->Gatherer() : nullptr;
    const std::int32_t cost = Cost();
    // What is in the air already is paid for: a second flight never sends it again.
    std::int32_t unsent = cost - InFlight();
    if (!wallet || wallet->Money() <= 0 || cost <= 0 || unsent <= 0) {
        _paymentRunning = false;
        co_return;
    }
    // Integer division plus 1 keeps a flight to five pieces: a price of 23 goes as 5, 5, 5, 5, 3
    // and a price of 25 as 6, 6, 6, 6, 1. With less than 5 in the wallet the money goes one by
    // one.
    std::int32_t piece = wallet->Money() >= 5 ? 1 + cost / 5 : 1;
    const engine::Vector3 target = _storage->transform().Position();
    const float jumpPower = wallet->JumpPower() + 1.f;
    while (unsent > 0 && wallet->Money() > 0) {
        piece = std::min(piece, wallet->Money());
        const std::int32_t value = std::min(piece, unsent);
        BaseCarriedObject* bill = wallet->GiveMoney(value);
        if (!bill) break;
        unsent -= value;
        // Must come before SaveModel, which counts the list, and before Land, which ignores a bill
        // it cannot find there.
        _inFlight.push_back({bill, value});
        // After the wallet's record: a kill between the two writes loses the piece, never pays it twice.
        SaveModel();
        auto& tweens = engine().Tweens();
        const float turn = static_cast<float>(engine::Rng().Range(-360, 360));
        tweens.Rotate(bill->transform(), {0.f, turn, 0.f}, _storage->TimeOffset(), engine::RotateMode::LocalAxisAdd);
        tweens.Jump(bill->transform(), target, jumpPower, 1, kPieceFlightTime);
        // If the bill cannot run the routine it lands at once; otherwise it would stay in the list
        // and block that part of the price.
        if (!bill->StartCoroutine(LandLater(bill))) Land(bill);
        co_await engine::WaitForSecondsRealtime{kPieceInterval};
    }
    // The flight ends before its pieces do: five leave within about 0.5 s while each needs 0.6 s
    // to land. A new flight may therefore start with money still in the air, which is why it
    // subtracts InFlight().
    _paymentRunning = false;
}

// Runs on the piece itself, so it lands even after the place has switched
// itself off.
engine::Routine BaseBuyPlace::LandLater(BaseCarriedObject* bill) {
    co_await engine::WaitForSeconds{kPieceFlightTime};
    Land(bill);
}

void BaseBuyPlace::Land(BaseCarriedObject* bill) {
    auto it = std::find_if(_inFlight.begin(), _inFlight.end(), [bill](const Piece& p) { return p.bill == bill; });
    if (it == _inFlight.end()) return;
    const std::int32_t value = it->value;
    _inFlight.erase(it);
    engine().Tweens().Kill(&bill->transform());
    bill->Despawn();
    Settle(value);
    if (Cost() <= 0 && MarkBought()) Buy();
}

void BaseBuyPlace::Settle(std::int32_t value) {
    // A piece of 1 arriving when the price is already 0 gives taken 0 and back 1.
    const std::int32_t taken = std::clamp(value, 0, std::max(Cost(), 0));
    const std::int32_t back = value - taken;
    if (taken > 0) {
        SetCost(Cost() - taken);
        MoneyFlow::Purchase(*this, taken);
    }
    // The ring's pitch climbs as the price is paid off: twelve steps from nothing to all.
    const float start = StartCost();
    // With a start price of 100 and 40 left, 12 times 0.6 is 7.2, so step 7.
    const auto paid = start > 0.f ? static_cast<std::int32_t>(12.f * (1.f - static_cast<float>(Cost()) / start)) : 12;
    engine().Cues().Raise(engine::Cue::PiecePaid, transform().Position(), std::clamp(paid, 0, 12));
    engine::TraceLog& trace = engine().Trace();
    if (trace.Enabled())
        trace.Emit(engine::trace::BuyPiece, {{"place", gameObject().Path()}, {"amount", taken}, {"left", Cost()}});
    if (back > 0 && _player && _player->Gatherer()) _player->Gatherer()->Wallet().GiveBack(back);
}
