// A buy place that raises a building already standing hidden in the scene.
//
// Bought: the player is put at _spawnPlace and, with _withPlayerStop, watches
// the building rise; the plot's look and every child of the place go away; the
// building and its model root show at scale 0 and the build animation grows
// them. When it has finished, BuildEvent is raised and the solid shapes
// (_collidersObject) come on. A place found bought when the level loads shows
// the building at once.
#pragma once

#include "purchases/BaseBuyPlace.h"

namespace engine {
class GameObject;
class Renderer;
class Transform;
}  // namespace engine

class BuildPlace final : public BaseBuyPlace {
public:
    engine::Event<> BuildEvent;
    engine::Event<> DestroingEvent;

    void Fields(engine::FieldVisitor& v) override;
    engine::Transform* Building() const { return _building; }
    bool AnimationFinished() const { return _animationFinished; }

protected:
    void Prepare() override;
    void Buy() override;
    void RestoreBought() override;
    void LeftBought() override;
    void OnDestroy() override;

private:
    void OnAnimationFinished();

    engine::Transform* _spawnPlace = nullptr;
    engine::Transform* _building = nullptr;
    engine::Renderer* _renderer = nullptr;
    engine::Transform* _orig = nullptr;
    engine::GameObject* _collidersObject = nullptr;
    bool _withPlayerStop = true;
    bool _animationFinished = false;
    bool _hideWhenFinished = false;
};
