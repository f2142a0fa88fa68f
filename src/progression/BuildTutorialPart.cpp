/*
 * Guides the player through paying for one building. StartTutorPart() subscribes to the place and
 * to the player's balance, and each balance change runs CheckPlayerMoney() to update the ground
 * line. BuildEvent leads to OnBuilt(), which drops the line and the balance listener and completes
 * the step.
 */
#include "progression/BuildTutorialPart.h"

#include "gatherers/PlayerGatherer.h"
#include "movement/Player.h"
#include "platform/container/Container.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/scene/FieldVisitor.h"
#include "presentation/BaseProceduralAnimation.h"
#include "progression/GroundArrowTutorPointer.h"
#include "progression/MoneyDrivenArrow.h"
#include "purchases/BuildPlace.h"

void BuildTutorialPart::Fields(engine::FieldVisitor& v) {
    BaseTutorialPart::Fields(v);
    v.Field("_buildPlace", _buildPlace);
    v.Field("_anim", _anim);
}

void BuildTutorialPart::Inject(engine::Container& container) {
    BaseTutorialPart::Inject(container);
    Constructor(container.TryResolve<GroundArrowTutorPointer>());
}

engine::GameObject* BuildTutorialPart::TargetObject() const {
    return _buildPlace ? &_buildPlace->gameObject() : nullptr;
}

// Goes by the price, not by progress, so a paid building that is still rising is complete and in
// progress at once. Quest::Prepare() relies on that pair to start such a step again.
bool BuildTutorialPart::IsComplite() const { return _buildPlace && _buildPlace->Cost() <= 0; }

void BuildTutorialPart::StartTutorPart() {
    // Paid in an earlier run (the place put itself away at load) or risen
    // already: no BuildEvent will come, and the plot must stay away.
    const bool built = _buildPlace && _buildPlace->Cost() <= 0 &&
                       (_buildPlace->AnimationFinished() || !_buildPlace->gameObject().ActiveSelf());
    // A step can be started more than once; dropping the old listeners first keeps OnBuilt() from
    // running twice for one building.
    Unsubscribe();
    if (_buildPlace) {
        _buildPlace->BuildEvent.Subscribe(this, &BuildTutorialPart::OnBuilt);
        _buildPlace->DestroingEvent.Subscribe(this, &BuildTutorialPart::OnDestroing);
    }
    BaseTutorialPart::StartTutorPart();
    if (_anim) {
        transform().SetLocalScale(engine::Vector3::Zero());
        _anim->Play();
    }
    // Must follow the base start, which sets the InProgress() flag that lets the line show. The
    // direct call covers money the player already holds, before a first change event.
    CheckPlayerMoney();
    if (_player && _player->Gatherer())
        _player->Gatherer()->MoneyChangedEvent.Subscribe(this, &BuildTutorialPart::CheckPlayerMoney);
    if (built) {
        _buildPlace->gameObject().SetActive(false);
        OnBuilt();
    }
}

void BuildTutorialPart::CheckPlayerMoney() {
    if (!_buildPlace || !_player || !_player->Gatherer()) return;
    MoneyDrivenArrow::Check(_groundArrow, _pointerTarget, _player->Gatherer()->Money(), _buildPlace->Cost(),
                            InProgress());
}

void BuildTutorialPart::OnBuilt() {
    // All of this comes before Activate(), which may start the next step within the same call. The
    // teardown listener stays on, so a later DestroingEvent still saves the result.
    if (_groundArrow) _groundArrow->EndPointToTarget(_pointerTarget);
    if (_player && _player->Gatherer())
        _player->Gatherer()->MoneyChangedEvent.Unsubscribe(this, &BuildTutorialPart::CheckPlayerMoney);
    if (_buildPlace) _buildPlace->BuildEvent.Unsubscribe(this, &BuildTutorialPart::OnBuilt);
    Activate();
}

void BuildTutorialPart::Unsubscribe() {
    if (_buildPlace && !_buildPlace->IsDestroyed()) {
        _buildPlace->BuildEvent.Unsubscribe(this, &BuildTutorialPart::OnBuilt);
        _buildPlace->DestroingEvent.Unsubscribe(this, &BuildTutorialPart::OnDestroing);
    }
    if (_player && !_player->IsDestroyed() && _player->Gatherer() && !_player->Gatherer()->IsDestroyed())
        _player->Gatherer()->MoneyChangedEvent.Unsubscribe(this, &BuildTutorialPart::CheckPlayerMoney);
}

