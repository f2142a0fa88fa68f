// A money pickup: a crop that yields a money bill of the template's value.
#pragma once

#include "items/BaseConsumableObject.h"
#include "items/CarriedMoney.h"

class Money final : public BaseConsumableObject {
public:
    Money() : BaseConsumableObject(::ConsumableType::Money) {}

    using BaseConsumableObject::Constructor;
    void Constructor(BaseCarriedObject::Factory<CarriedMoney> moneyFactory) { _moneyFactory = moneyFactory; }

    void Inject(engine::Container& c) override {
        BaseConsumableObject::Inject(c);
        Constructor(c.Resolve<BaseCarriedObject::Factory<CarriedMoney>>());
    }

    BaseCarriedObject* Take() override;

private:
    BaseCarriedObject::Factory<CarriedMoney> _moneyFactory;
};
