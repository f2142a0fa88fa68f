#include "items/Money.h"

BaseCarriedObject* Money::Take() {
    CarriedMoney* bill = _moneyFactory.Create();
    if (bill) bill->transform().SetPosition(transform().Position());
    return bill;
}
