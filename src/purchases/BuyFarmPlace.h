// The buy place that opens the way to the next farm: when paid, the fence
// dissolves, the car drives in while the player watches, and the way out (the
// transition area with its gate and button) shows. A place found bought when
// the level loads opens the way at once. Bought either way, the pad hides its
// price and plays its own animation (_anim: Level1's shrinks the pad away).
#pragma once

#include "purchases/BaseBuyPlace.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class BuyFarmPlace final : public BaseBuyPlace {
public:
    void Fields(engine::FieldVisitor& v) override;

    engine::GameObject* TransitionArea() const { return _transitionArea; }

protected:
    void Prepare() override;
    void Buy() override;
    void RestoreBought() override;
    void LeftBought() override;

private:
    void PlayDissapear();
    void OpenTheWay();

    engine::GameObject* _transitionButon = nullptr;
    engine::GameObject* _transitionArea = nullptr;
    engine::Transform* _car = nullptr;
    engine::GameObject* _level = nullptr;
    BaseProceduralAnimation* _carAnimation = nullptr;
    BaseProceduralAnimation* _dissapearAnimation = nullptr;
    engine::GameObject* _panel = nullptr;
};
