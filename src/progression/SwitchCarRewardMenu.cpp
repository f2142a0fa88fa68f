/*
 * Shows or hides a reward panel from trigger contacts. Both handlers turn the collider into a body
 * and search its parents for a car customer or a player: the customer sets and clears the ready
 * flag, the player switches the panel. The flag is read at the moment the player enters, so the
 * customer has to be in first.
 */
#include "progression/SwitchCarRewardMenu.h"

#include "movement/Player.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/FieldVisitor.h"
#include "progression/ICarCustomer.h"

namespace {

// A collider on a child object is traced to the object holding its rigidbody; one without a
// rigidbody stands for itself.
engine::GameObject& EnteringBody(engine::Collider& other) {
    if (engine::Rigidbody* body = other.AttachedRigidbody()) return body->gameObject();
    return other.gameObject();
}

}  // namespace

void SwitchCarRewardMenu::Fields(engine::FieldVisitor& v) {
    v.Field("_rewardPanel", _rewardPanel);
    v.Field("_blockedUIs", _blockedUIs);
}

void SwitchCarRewardMenu::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& body = EnteringBody(other);
    if (body.GetComponentInParent<ICarCustomer>()) {
        _isReady = true;
    } else if (_isReady && body.GetComponentInParent<Player>()) {
        TurnOn();
    }
}

void SwitchCarRewardMenu::OnTriggerExit(engine::Collider& other) {
    engine::GameObject& body = EnteringBody(other);
    if (body.GetComponentInParent<ICarCustomer>()) _isReady = false;
    // Leaving hides the panel whatever the ready flag says.
    if (body.GetComponentInParent<Player>()) TurnOff();
}

void SwitchCarRewardMenu::TurnOn() {
    if (_rewardPanel) _rewardPanel->SetActive(true);
    for (engine::GameObject* blocked : _blockedUIs)
        if (blocked) blocked->SetActive(false);
}

void SwitchCarRewardMenu::TurnOff() {
    if (_rewardPanel) _rewardPanel->SetActive(false);
    for (engine::GameObject* blocked : _blockedUIs)
        if (blocked) blocked->SetActive(true);
}
