// The net on the player: a trigger volume, shown only in catcher mode, that
// catches the thief it touches (Thief::DropStealed) and raises CatchedEvent.
// It needs a Rigidbody of its own, so that money piles and bays never take its
// volume for the player's body.
#pragma once

#include "movement/ICatcher.h"
#include "platform/core/Component.h"

class Catcher final : public engine::Component, public ICatcher {
public:
    void OnTriggerEnter(engine::Collider& other) override;
    void Show(bool shown) override;
};
