// The root component of the player character. It ties together the player's
// gatherer (the wallet), its mover, the cameras and the thief catcher.
//
// For now it only exposes the gatherer, which is what bills and storages ask
// the player for; movement, cameras and upgrades join it with the movement code.
#pragma once

#include "platform/core/Component.h"

class PlayerGatherer;

class Player : public engine::Component {
public:
    PlayerGatherer* Gatherer() const { return _gatherer; }

    void Fields(engine::FieldVisitor& v) override;

private:
    friend struct PlayerTesting;  // tests wire the player without a scene file

    PlayerGatherer* _gatherer = nullptr;
};
