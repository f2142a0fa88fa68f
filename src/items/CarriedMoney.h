// A money bill. Its Cost is the bill's value. The player banks a bill by
// touching its sphere volume; that and the obstacle rule come with the trigger
// volumes.
#pragma once

#include "items/BaseCarriedObject.h"

namespace engine {
class SphereCollider;
}
class Player;

class CarriedMoney final : public BaseCarriedObject {
public:
    static constexpr ::ConsumableType Kind = ::ConsumableType::Money;
    static constexpr const char* ClassName = "CarriedMoney";
    CarriedMoney() : BaseCarriedObject(Kind) {}

private:
    engine::SphereCollider* _collider = nullptr;
    Player* _player = nullptr;
    float _radius = 0.f;
};
