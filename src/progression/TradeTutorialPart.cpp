/*
 * Listens to the order loader from its start and completes on the first CompletedQuestEvent;
 * without a loader it has no target and nothing here completes it.
 */
#include "progression/TradeTutorialPart.h"

#include "customers/OrderLoader.h"
#include "platform/core/GameObject.h"
#include "platform/scene/FieldVisitor.h"

void TradeTutorialPart::Fields(engine::FieldVisitor& v) {
    BaseTutorialPart::Fields(v);
    v.Field("_orderLoader", _orderLoader);
}

engine::GameObject* TradeTutorialPart::TargetObject() const {
    return _orderLoader ? &_orderLoader->gameObject() : nullptr;
}

void TradeTutorialPart::StartTutorPart() {
    if (_orderLoader) {
        _orderLoader->CompletedQuestEvent.Unsubscribe(this, &TradeTutorialPart::OnServed);
        _orderLoader->CompletedQuestEvent.Subscribe(this, &TradeTutorialPart::OnServed);
    }
    BaseTutorialPart::StartTutorPart();
}

void TradeTutorialPart::OnServed() {
    // Dropped before Activate(), so an order completed while the hand-over runs cannot complete
    // this step again.
    if (_orderLoader) _orderLoader->CompletedQuestEvent.Unsubscribe(this, &TradeTutorialPart::OnServed);
    Activate();
}

