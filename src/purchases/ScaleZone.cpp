/*
 * Tweens its own transform to _scaleValue when a player's body enters and back to the scale read
 * in Awake when it leaves.
 */
#include "purchases/ScaleZone.h"

#include "movement/Player.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/tween/TweenManager.h"
#include "storages/BodyComponent.h"

void ScaleZone::Fields(engine::FieldVisitor& v) {
    BaseActivationZone::Fields(v);
    v.Field("_scaleValue", _scaleValue);
}

// Read once, before any tween: a player who leaves at 1.1 on the way from 1 to 1.2 sends the hint
// back to 1, not to 1.1.
void ScaleZone::Awake() { _startScaleValue = transform().LocalScale(); }

void ScaleZone::EnterZone() {
    BaseActivationZone::EnterZone();
    engine().Tweens().Scale(transform(), _scaleValue, _durationToActivate);
}

void ScaleZone::LeaveZone() {
    BaseActivationZone::LeaveZone();
    engine().Tweens().Scale(transform(), _startScaleValue, _durationToActivate);
}

void ScaleZone::OnTriggerEnter(engine::Collider& other) {
    if (BodyComponent<Player>(other)) EnterZone();
}

void ScaleZone::OnTriggerExit(engine::Collider& other) {
    if (BodyComponent<Player>(other)) LeaveZone();
}
