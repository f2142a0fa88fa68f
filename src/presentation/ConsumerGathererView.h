// The bubble over a customer's head: the order panel while it shops, the cash
// sign on its way to pay, a smile for a few seconds after paying. The
// customer's carrier refreshes it whenever an order line moves.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"

namespace engine {
class GameObject;
}
namespace CoroutineWrapper {
class Timer;
}
class Order;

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
    // The first order not yet complete, as the panel shows it; nullptr when none.
    const Order* Shown() const { return _shown; }
    // The shown order as the window draws it: its kind's name, how many the
    // customer holds and how many it wants; false while the panel shows none.
    bool ShownLine(std::string_view& kind, std::int32_t& current, std::int32_t& count) const;

protected:
    void Awake() override;

private:
    static void Show(engine::GameObject* panel, bool visible);

    engine::GameObject* _questsPanel = nullptr;
    engine::GameObject* _cashPanel = nullptr;
    engine::GameObject* _smilePanel = nullptr;
    float _timeToDisableSmile = 4.f;
    const Order* _shown = nullptr;
    std::unique_ptr<CoroutineWrapper::Timer> _smileTimer;
};
