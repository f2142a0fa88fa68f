// The HUD's money counter: the label the player's wallet writes its balance
// into ("<sprite=0>120", the coin and the amount). The client draws it big,
// with the coin icon, wherever the HUD puts it; the wallet is the only writer.
#pragma once

#include "platform/core/Component.h"

namespace engine {
class Text;
}

class BalanceView final : public engine::Component {
public:
    void Fields(engine::FieldVisitor& v) override;

    engine::Text* Label() const { return _text; }

private:
    engine::Text* _text = nullptr;
};
