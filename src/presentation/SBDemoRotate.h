// Turns its object about its own up axis, `speed` degrees per second of game
// time (a sign or a prize on show spinning on the spot).
#pragma once

#include "platform/core/Component.h"

class SBDemoRotate final : public engine::Component {
public:
    void Fields(engine::FieldVisitor& v) override;
    float Speed() const { return speed; }

protected:
    void Update() override;

private:
    float speed = 50.f;
};
