// The fabrics a delivery car supplies: a product each.
#pragma once

#include "items/CarriedGoods.h"
#include "production/BaseCarFabric.h"

class CarCheeseFabric final : public BaseCarFabric<CarriedCheese> {};
class CarFlourFabric final : public BaseCarFabric<CarriedFlour> {};
class CarMilkFabric final : public BaseCarFabric<CarriedMilk> {};
