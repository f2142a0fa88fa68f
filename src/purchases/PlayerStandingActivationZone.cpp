/*
 * Entering starts StandingCheck, which every frame restarts the timer if the player's mover is
 * active and copies the timer's progress to the ring. When the timer runs out it calls Activate,
 * which raises the event and ends the check.
 */
#include "purchases/PlayerStandingActivationZone.h"

#include "movement/Player.h"
#include "movement/PlayerMover.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/ui/Image.h"
#include "storages/BodyComponent.h"

void PlayerStandingActivationZone::Fields(engine::FieldVisitor& v) {
    BaseActivationZone::Fields(v);
    v.Field("_fillImage", _fillImage);
}

void PlayerStandingActivationZone::Awake() {
    _standingCheck = std::make_unique<CoroutineWrapper::CoroutineObject>(*this, [this] { return StandingCheck(); });
    _timer = std::make_unique<CoroutineWrapper::Timer>(*this, [this] { Activate(); }, _durationToActivate, false);
}

void PlayerStandingActivationZone::OnTriggerEnter(engine::Collider& other) {
    if (!_isActive) return;
    Player* player = BodyComponent<Player>(other);
    if (!player) return;
    _player = player;
    EnterZone();
    _standingCheck->Start();
}

void PlayerStandingActivationZone::OnTriggerExit(engine::Collider& other) {
    // Leaving is handled even when the zone was switched off meanwhile, so the timer and the check
    // do not run on without a player.
    if (!BodyComponent<Player>(other)) return;
    _player = nullptr;
    _timer->Stop();
    _standingCheck->Stop();
    LeaveZone();
}

void PlayerStandingActivationZone::Activate() {
    ActivatingEvent.Invoke();
    if (_fillImage) _fillImage->SetFillAmount(0.f);
    // Were the check left running, the next steering inside the zone would start the timer again
    // and fire a second time.
    _standingCheck->Stop();
}

engine::Routine PlayerStandingActivationZone::StandingCheck() {
    while (true) {
        if (_player && _player->Mover() && _player->Mover()->IsActive().Value()) _timer->Start();
        // With a duration of 2 and 0.5 on the timer the ring is a quarter full; a duration of 0
        // would divide by zero.
        if (_fillImage && _durationToActivate > 0.f) _fillImage->SetFillAmount(_timer->CurrentTime() / _durationToActivate);
        co_await engine::WaitForFrame{};
    }
}
