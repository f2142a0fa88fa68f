/*
 * Push sends a dish towards the guest's stack, and its landing there fires the event Awake
 * subscribed to, which clears the stack.
 */
#include "gatherers/TableConsumerGatherer.h"

void TableConsumerGatherer::Awake() {
    ConsumerGatherer::Awake();
    _stack.PlaceOnPosisitionEvent.Subscribe(this, &TableConsumerGatherer::OnServed);
}

void TableConsumerGatherer::OnServed(BaseCarriedObject*) { _stack.Clear(); }

void TableConsumerGatherer::Push(BaseCarriedObject* item) {
    if (!item) return;
    _stack.Push(item, _jumpPower, _jumpTime);
    InvokeGaherEvent(item->ConsumableType());
}
