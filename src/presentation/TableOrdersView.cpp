/*
 * Fits a table's order lines to a row of panels: an empty or completed line switches its panel
 * off, an open one fills its panel first and then switches it on. TurnPanels either hands a list
 * on or sets every panel alike.
 */
#include "presentation/TableOrdersView.h"

#include "items/Order.h"
#include "platform/core/GameObject.h"
#include "platform/scene/FieldVisitor.h"
#include "presentation/OrderPanel.h"

void TableOrdersView::Fields(engine::FieldVisitor& v) {
    v.Field("_questsPanel", _questsPanel);
    v.Field("_panels", _panels);
    v.Field("_timeToDisableSmile", _timeToDisableSmile);
}

void TableOrdersView::UpdatePanels(const std::vector<Order*>& orders) {
    // A table with more lines than panels shows the lines it has room for.
    for (std::size_t i = 0; i < orders.size() && i < _panels.size(); ++i) {
        const Order* order = orders[i];
        if (!order || order->IsComplete()) {
            _panels[i]->Turn(false);
            continue;
        }
        _panels[i]->Show(*order);
        _panels[i]->Turn(true);
    }
}

void TableOrdersView::TurnPanels(bool state, const std::vector<Order*>* orders) {
    if (_questsPanel) _questsPanel->SetActive(state);
    // Hiding ignores the list: TurnPanels(false, orders) falls through to the loop below and turns
    // every panel off.
    if (state && orders) {
        UpdatePanels(*orders);
        return;
    }
    for (OrderPanel* panel : _panels) panel->Turn(state);
}
