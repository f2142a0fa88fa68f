// A storage with no transfer rules of its own, for places where another
// component drives the transfers (the payment slot of a buy place).
#pragma once

#include "storages/BaseStorage.h"

class PaymentStorage final : public BaseStorage {};
