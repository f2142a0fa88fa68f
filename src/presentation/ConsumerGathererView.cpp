#include "presentation/ConsumerGathererView.h"

#include <algorithm>

#include "customers/Order.h"
#include "items/ConsumableType.h"
#include "frame/coroutines/Timer.h"
#include "platform/core/GameObject.h"
#include "platform/scene/FieldVisitor.h"

ConsumerGathererView::ConsumerGathererView() = default;
ConsumerGathererView::~ConsumerGathererView() = default;

void ConsumerGathererView::Fields(engine::FieldVisitor& v) {
    v.Field("_questsPanel", _questsPanel);
    v.Field("_cashPanel", _cashPanel);
    v.Field("_smilePanel", _smilePanel);
    v.Field("_timeToDisableSmile", _timeToDisableSmile);
}

void ConsumerGathererView::Awake() {
    _smileTimer = std::make_unique<CoroutineWrapper::Timer>(*this, [this] { Show(_smilePanel, false); },
                                                            _timeToDisableSmile, false);
}

void ConsumerGathererView::Show(engine::GameObject* panel, bool visible) {
    if (panel) panel->SetActive(visible);
}

void ConsumerGathererView::UpdatePanels(const std::vector<Order*>& orders) {
    auto open = std::find_if(orders.begin(), orders.end(), [](const Order* o) { return !o->IsComplete(); });
    if (open != orders.end()) _shown = *open;
}

void ConsumerGathererView::TurnPanels(bool state, const std::vector<Order*>& orders) {
    Show(_smilePanel, false);
    Show(_cashPanel, false);
    Show(_questsPanel, state);
    _shown = nullptr;
    if (state) UpdatePanels(orders);
}

void ConsumerGathererView::TurnSmile() {
    Show(_cashPanel, false);
    Show(_questsPanel, false);
    Show(_smilePanel, true);
    if (_smileTimer) _smileTimer->Start();
}

void ConsumerGathererView::TurnCash() {
    Show(_smilePanel, false);
    Show(_questsPanel, false);
    Show(_cashPanel, true);
}

bool ConsumerGathererView::ShownLine(std::string_view& kind, std::int32_t& current, std::int32_t& count) const {
    if (!_shown || !_questsPanel || !_questsPanel->ActiveInHierarchy()) return false;
    kind = ConsumableTypeName(_shown->ConsumableType());
    current = _shown->CurrentCount();
    count = _shown->Count();
    return true;
}

void ConsumerGathererView::TurnPanel() { Show(_questsPanel, true); }
