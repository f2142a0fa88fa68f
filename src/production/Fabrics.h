// The concrete fabrics: a working-animation family and a product each. The
// three with more to show (cheese, coffee, eggs) have files of their own.
#pragma once

#include "items/CarriedGoods.h"
#include "production/FabricWithAnimations.h"
#include "production/FabricWithAnimators.h"
#include "production/FabricWithParticles.h"

// The bodies are empty because the family supplies TurnAnimaion, the one pure virtual left by
// BaseJumpFabric. The template argument picks the pool the product comes from; a level without
// that pool fails at injection.
class BreadFabric final : public FabricWithParticles<CarriedBread> {};
class CakePieceFabric final : public FabricWithParticles<CarriedCakePiece> {};
class CheesePizzaFabric final : public FabricWithParticles<CarriedCheesePizza> {};
class MuffinFabric final : public FabricWithParticles<CarriedMuffin> {};
class MushroomPizzaFabric final : public FabricWithParticles<CarriedMushroomPizza> {};
class PizzaFabric final : public FabricWithParticles<CarriedPizza> {};
class TeaCupFabric final : public FabricWithParticles<CarriedTeaCup> {};
class TomatoPizzaFabric final : public FabricWithParticles<CarriedTomatoPizza> {};

// These freeze their clips at rest, so a new cycle goes on from the pose where the last one
// stopped.
class FlourFabric final : public FabricWithAnimations<CarriedFlour> {};
class HoneyFabric final : public FabricWithAnimations<CarriedHoneycomb> {};
class IceCreamFabric final : public FabricWithAnimations<CarriedIceCream> {};
class YougurtFabric final : public FabricWithAnimations<CarriedYougurt> {};

// These switch whole animators on and off; one that needs an animator parameter set as well takes
// its own override, as EggFabric does.
class JamFabric final : public FabricWithAnimators<CarriedJam> {};
class KetchupFabric final : public FabricWithAnimators<CarriedKetchup> {};
class MilkShakeFabric final : public FabricWithAnimators<CarriedMilkShake> {};
