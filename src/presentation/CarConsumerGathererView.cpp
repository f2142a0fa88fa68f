#include "presentation/CarConsumerGathererView.h"

#include "items/Order.h"
#include "presentation/OrderPanel.h"

void CarConsumerGathererView::TurnPanels(bool state, const std::vector<Order*>& orders) {
    ConsumerGathererView::TurnPanels(state, orders);
    if (!state) return;
    // Panels past the end of this order would still show an earlier car's lines.
    for (std::size_t i = 0; i < _panels.size(); ++i) {
        const bool used = i < orders.size() && orders[i];
        if (used) _panels[i]->Show(*orders[i]);
        _panels[i]->Turn(used);
    }
}
