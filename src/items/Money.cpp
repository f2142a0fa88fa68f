/*
 * Swaps a pickup for a carried bill at the same spot; if the factory gives none, nothing is
 * rewarded.
 */
#include "items/Money.h"

#include "frame/guards/MoneyFlow.h"

BaseCarriedObject* Money::Take() {
    CarriedMoney* bill = _moneyFactory.Create();
    if (!bill) return nullptr;
    bill->transform().SetPosition(transform().Position());
    MoneyFlow::Reward(*this, bill->Cost());
    return bill;
}
