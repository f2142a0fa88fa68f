// The bubble over a customer's head: the order panel while it shops, the cash
// sign on its way to pay, a smile for a few seconds after paying. The
// customer's carrier refreshes it whenever an order line moves. The quests
// panel holds the order panels (_panels); a customer's view shows the first
// line not complete yet in its first panel, a car's view (CarConsumerGathererView)
// every line in a panel of its own.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Component.h"

namespace engine {
class GameObject;
}
namespace CoroutineWrapper {
class Timer;
}
class Order;
class OrderPanel;

class ConsumerGathererView : public engine::Component {
public:
    ConsumerGathererView();
    ~ConsumerGathererView() override;

    void Fields(engine::FieldVisitor& v) override;

    // Keeps the quests panel on the first order that is not complete yet.
    virtual void UpdatePanels(const std::vector<Order*>& orders);
    // Smile and cash hidden; the quests panel shown exactly when `state`.
    virtual void TurnPanels(bool state, const std::vector<Order*>& orders);
    // The smile alone, hidden again _timeToDisableSmile seconds later.
    virtual void TurnSmile();
    // The cash sign alone.
    virtual void TurnCash();
    virtual void TurnPanel();

    engine::GameObject* QuestsPanel() const { return _questsPanel; }
    engine::GameObject* CashPanel() const { return _cashPanel; }
    engine::GameObject* SmilePanel() const { return _smilePanel; }
    const std::vector<OrderPanel*>& Panels() const { return _panels; }

protected:
    void Awake() override;
    // Faces the screen, whichever way the customer turns.
    void LateUpdate() override;
    static void Show(engine::GameObject* panel, bool visible);
    void HidePanels();

    std::vector<OrderPanel*> _panels;

private:
    engine::GameObject* _questsPanel = nullptr;
    engine::GameObject* _cashPanel = nullptr;
    engine::GameObject* _smilePanel = nullptr;
    float _timeToDisableSmile = 4.f;
    std::unique_ptr<CoroutineWrapper::Timer> _smileTimer;
};
