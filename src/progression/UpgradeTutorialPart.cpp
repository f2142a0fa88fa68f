/*
 * Runs a tutorial step around an upgrade station and its hiring place. Starting it hooks two
 * events: the station's activation, which ends the step, and the player's money changes, which
 * refresh the ground arrow. OnActivated is the single way out, reached by the event or directly
 * from StartTutorPart when the price is already paid.
 */
#include "progression/UpgradeTutorialPart.h"

#include "gatherers/PlayerGatherer.h"
#include "movement/Player.h"
#include "platform/container/Container.h"
#include "platform/core/GameObject.h"
#include "platform/scene/FieldVisitor.h"
#include "presentation/BaseProceduralAnimation.h"
#include "progression/GroundArrowTutorPointer.h"
#include "progression/MoneyDrivenArrow.h"
#include "purchases/HiringWorkerPlace.h"
#include "upgrades/BaseUpgrader.h"

void UpgradeTutorialPart::Fields(engine::FieldVisitor& v) {
    BaseTutorialPart::Fields(v);
    v.Field("_upgradePlace", _upgradePlace);
    v.Field("_anim", _anim);
}

void UpgradeTutorialPart::Inject(engine::Container& container) {
    BaseTutorialPart::Inject(container);
    Constructor(container.TryResolve<GroundArrowTutorPointer>());
}

engine::GameObject* UpgradeTutorialPart::TargetObject() const {
    return _upgradePlace ? &_upgradePlace->gameObject() : nullptr;
}

std::int32_t UpgradeTutorialPart::Price() const {
    HiringWorkerPlace* place = _upgradePlace ? _upgradePlace->HiringPlace() : nullptr;
    return place ? place->Cost() : 0;
}

bool UpgradeTutorialPart::IsComplite() const {
    // The hiring place is tested separately because Price() is also 0 without one, and a missing
    // place must not pass as paid.
    return _upgradePlace && _upgradePlace->HiringPlace() && Price() <= 0;
}

void UpgradeTutorialPart::StartTutorPart() {
    // Clears what an earlier start left, so neither handler is hooked twice.
    Unsubscribe();
    if (_upgradePlace) _upgradePlace->IntermediateEvent.Subscribe(this, &UpgradeTutorialPart::OnActivated);
    // The event reports later changes only, so the arrow is set once from the money held now.
    CheckPlayerMoney();
    if (_player && _player->Gatherer())
        _player->Gatherer()->MoneyChangedEvent.Subscribe(this, &UpgradeTutorialPart::CheckPlayerMoney);
    BaseTutorialPart::StartTutorPart();
    if (_anim) _anim->Play();
    // Hired in an earlier run: the station was activated before anyone listened.
    if (IsComplite()) OnActivated();
}

void UpgradeTutorialPart::CheckPlayerMoney() {
    if (!_player || !_player->Gatherer()) return;
    MoneyDrivenArrow::Check(_groundArrow, _pointerTarget, _player->Gatherer()->Money(), Price(), true);
}

void UpgradeTutorialPart::OnActivated() {
    if (_groundArrow) _groundArrow->EndPointToTarget(_pointerTarget);
    // With the money event still hooked, the next change could bring the arrow back after the step
    // has ended.
    Unsubscribe();
    Activate();
}

void UpgradeTutorialPart::Unsubscribe() {
    // Also called from OnDestroy, when the station, the player or the gatherer may already be
    // gone, hence the check on each.
    if (_upgradePlace && !_upgradePlace->IsDestroyed())
        _upgradePlace->IntermediateEvent.Unsubscribe(this, &UpgradeTutorialPart::OnActivated);
    if (_player && !_player->IsDestroyed() && _player->Gatherer() && !_player->Gatherer()->IsDestroyed())
        _player->Gatherer()->MoneyChangedEvent.Unsubscribe(this, &UpgradeTutorialPart::CheckPlayerMoney);
}

void UpgradeTutorialPart::OnDestroy() {
    Unsubscribe();
    BaseTutorialPart::OnDestroy();
}
