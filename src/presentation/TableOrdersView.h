// The order panels over a restaurant table: one panel per line of the table's
// whole order, each hidden once its line is complete. The table fills it.
#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace engine {
class GameObject;
}
class Order;
class OrderPanel;

class TableOrdersView final : public engine::Component {
public:
    void Fields(engine::FieldVisitor& v) override;

    // Panel i shows line i until that line is complete.
    void UpdatePanels(const std::vector<Order*>& orders);
    // The quests panel shown exactly when `state`; with a list of orders the
    // panels show it, without one every panel is shown or hidden with it.
    void TurnPanels(bool state, const std::vector<Order*>* orders);

    engine::GameObject* QuestsPanel() const { return _questsPanel; }
    const std::vector<OrderPanel*>& Panels() const { return _panels; }

private:
    engine::GameObject* _questsPanel = nullptr;
    std::vector<OrderPanel*> _panels;
    float _timeToDisableSmile = 4.f;  // kept for the scene files that set it; a table shows no smile
};
