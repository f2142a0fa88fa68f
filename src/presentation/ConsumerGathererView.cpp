/*
 * Switches a bubble between three exclusive signs (quests, cash, smile) and fills the first order
 * panel from the order lines. TurnPanels() sets the whole state, while UpdatePanels() only
 * refreshes the text of what is already shown. Every Turn method hides the other signs itself,
 * except TurnPanel(), which works on the order panels alone.
 */
#include "presentation/ConsumerGathererView.h"

#include <algorithm>

#include "items/Order.h"
#include "frame/coroutines/Timer.h"
#include "platform/camera/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/scene/FieldVisitor.h"
#include "presentation/OrderPanel.h"

namespace {

// Null entries are skipped. The result is null when every line is complete or the list is empty;
// it points to an order the caller's list refers to, so it is not owned here.
const Order* FirstOpen(const std::vector<Order*>& orders) {
    auto open = std::find_if(orders.begin(), orders.end(), [](const Order* o) { return o && !o->IsComplete(); });
    return open != orders.end() ? *open : nullptr;
}

}  // namespace

ConsumerGathererView::ConsumerGathererView() = default;
ConsumerGathererView::~ConsumerGathererView() = default;

void ConsumerGathererView::Fields(engine::FieldVisitor& v) {
    v.Field("_questsPanel", _questsPanel);
    v.Field("_cashPanel", _cashPanel);
    v.Field("_smilePanel", _smilePanel);
    v.Field("_panels", _panels);
    v.Field("_timeToDisableSmile", _timeToDisableSmile);
}

void ConsumerGathererView::Awake() {
    _smileTimer = std::make_unique<CoroutineWrapper::Timer>(*this, [this] { Show(_smilePanel, false); },
                                                            _timeToDisableSmile, false);
}

void ConsumerGathererView::LateUpdate() {
    // Copies the camera's rotation instead of aiming at its position, so all bubbles stay parallel
    // to the screen. Done in LateUpdate() so that turns made in the frame's ordinary updates are
    // overridden.
    if (const engine::Camera* camera = engine::Camera::Main(engine()))
        transform().SetRotation(camera->transform().Rotation());
}

void ConsumerGathererView::Show(engine::GameObject* panel, bool visible) {
    if (panel) panel->SetActive(visible);
}

void ConsumerGathererView::HidePanels() {
    // Entries of _panels are used without a null check, so each one must be set.
    for (OrderPanel* panel : _panels) panel->Turn(false);
}

// The sprite goes with the text: once the first line is complete the panel
// moves on to the next one, which may be of another kind.
void ConsumerGathererView::UpdatePanels(const std::vector<Order*>& orders) {
    if (const Order* open = FirstOpen(orders); open && !_panels.empty()) _panels.front()->Show(*open);
}

void ConsumerGathererView::TurnPanels(bool state, const std::vector<Order*>& orders) {
    Show(_smilePanel, false);
    Show(_cashPanel, false);
    Show(_questsPanel, state);
    if (!state) {
        HidePanels();
        return;
    }
    if (_panels.empty()) return;
    // A pooled customer's panel may still hold its last customer's line.
    const Order* open = FirstOpen(orders);
    // Filled before it is turned on; with no open line the panel is turned off and its old content
    // stays hidden.
    if (open) _panels.front()->Show(*open);
    _panels.front()->Turn(open != nullptr);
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

void ConsumerGathererView::TurnPanel() {
    HidePanels();
    // Shows the first panel with whatever line it last held; the quests panel around it is not
    // switched on here.
    if (!_panels.empty()) _panels.front()->Turn(true);
}
