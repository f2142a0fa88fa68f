/*
 * Runs the tutorial step that waits for a purchase. Starting it subscribes to the buy place and to
 * the player's money, then each money change rechecks the ground arrow against the price. The
 * purchase, or finding the place already bought, leads to OnBought, which drops the subscriptions
 * and completes the step through the base class.
 */
#include "progression/ActivationZoneTutorialPart.h"

#include "gatherers/PlayerGatherer.h"
#include "movement/Player.h"
#include "platform/core/GameObject.h"
#include "platform/scene/FieldVisitor.h"
#include "presentation/BaseProceduralAnimation.h"
#include "progression/GroundArrowTutorPointer.h"
#include "progression/MoneyDrivenArrow.h"
#include "purchases/BaseBuyPlace.h"

void ActivationZoneTutorialPart::Fields(engine::FieldVisitor& v) {
    BaseTutorialPart::Fields(v);
    v.Field("_buyPlace", _buyPlace);
    v.Field("_questPanel", _questPanel, engine::Required{});
    v.Field("_anim", _anim);
    v.Field("_groundArrow", _groundArrow);
}

engine::GameObject* ActivationZoneTutorialPart::TargetObject() const {
    return _buyPlace ? &_buyPlace->gameObject() : nullptr;
}

void ActivationZoneTutorialPart::StartTutorPart() {
    // Bought in an earlier run: no BuyEvent will come, and the place keeps
    // the look it restored at load.
    const bool bought = _buyPlace && _buyPlace->Cost() <= 0;
    // Read before the base start, which switches the target object on; a place already bought gets
    // this state back below.
    const bool wasActive = _buyPlace && _buyPlace->gameObject().ActiveSelf();
    // Starting twice must not leave two subscriptions for one handler.
    Unsubscribe();
    if (_buyPlace) {
        _buyPlace->BuyEvent.Subscribe(this, &ActivationZoneTutorialPart::OnBought);
        _buyPlace->BuyEvent.Subscribe(this, &ActivationZoneTutorialPart::HideQuestPanel);
    }
    BaseTutorialPart::StartTutorPart();
    if (_anim) _anim->Play();
    // Follows the base start, which marks the step in progress, because the check passes
    // InProgress() on.
    CheckPlayerMoney();
    if (_player && _player->Gatherer())
        _player->Gatherer()->MoneyChangedEvent.Subscribe(this, &ActivationZoneTutorialPart::CheckPlayerMoney);
    if (bought) {
        _buyPlace->gameObject().SetActive(wasActive);
        OnBought();
    }
}

void ActivationZoneTutorialPart::CheckPlayerMoney() {
    if (!_buyPlace || !_player || !_player->Gatherer()) return;
    MoneyDrivenArrow::Check(_groundArrow, _pointerTarget, _player->Gatherer()->Money(), _buyPlace->Cost(),
                            InProgress());
}

void ActivationZoneTutorialPart::HideQuestPanel() {
    if (_questPanel) _questPanel->SetActive(false);
}

// Hides the panel itself, since Unsubscribe has just removed HideQuestPanel from BuyEvent.
void ActivationZoneTutorialPart::OnBought() {
    if (_groundArrow) _groundArrow->EndPointToTarget(_pointerTarget);
    Unsubscribe();
    HideQuestPanel();
    Activate();
}

void ActivationZoneTutorialPart::Unsubscribe() {
    if (_buyPlace && !_buyPlace->IsDestroyed()) {
        _buyPlace->BuyEvent.Unsubscribe(this, &ActivationZoneTutorialPart::OnBought);
        _buyPlace->BuyEvent.Unsubscribe(this, &ActivationZoneTutorialPart::HideQuestPanel);
    }
    if (_player && !_player->IsDestroyed() && _player->Gatherer() && !_player->Gatherer()->IsDestroyed())
        _player->Gatherer()->MoneyChangedEvent.Unsubscribe(this, &ActivationZoneTutorialPart::CheckPlayerMoney);
}

void ActivationZoneTutorialPart::OnDestroy() {
    Unsubscribe();
    BaseTutorialPart::OnDestroy();
}
