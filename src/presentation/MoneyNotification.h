// The floating "+N" label over the player after a pile of money is collected.
// The player's gatherer picks a free one, writes the count and moves it.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace engine {
class Text;
}

class MoneyNotification : public engine::Component {
public:
    engine::Text* MoneyCounter() const { return _text; }
    void SetMoneyCounter(engine::Text* text) { _text = text; }
    bool InProcess() const { return _inProcess; }

    void Fields(engine::FieldVisitor& v) override;

    void Turn(bool state) {
        gameObject().SetActive(state);
        _inProcess = state;
    }

private:
    engine::Text* _text = nullptr;
    bool _inProcess = false;
};
