// Binds a level's shared scene objects and creates its three registries.
//
// When the container is filled it binds, first, the scene objects of its
// fields as shared instances, in field order with the camera last (player,
// order and customer generators, tutor arrow, menu, cameras, quest), then,
// once per scene and shared by all, AvailableConsumables, AvailableShelfs and
// AvailableOrderLoaders. Each scene object is bound as the component of its
// class on the object named (an object without one binds nothing): Player
// from `_player`, OrderGenerator from `_generator`, ConsumerGenerator from
// `_consumerGenerator`, DirectCamera from `_directCamera`, FollowCamera from
// `_followCamera`, engine::Camera from `_camera`, GroundArrowTutorPointer from
// `_arrow`, UIMenu from `_menu` and Quest from `_quest`.
//
// Its editor autofill is an authoring rule (run on load and in validate):
// `_menu` takes the child named "UI" of the installer's parent, and
// `_directCamera`, `_followCamera` and `_camera` the active object named
// "Main Camera"; a field whose source is missing is left as it is.
#pragma once

#include "platform/container/Installer.h"

namespace engine {
class AuthoringContext;
class ComponentRegistry;
class GameObject;
}  // namespace engine

class BindInstaller final : public engine::Installer {
public:
    void Fields(engine::FieldVisitor& v) override;
    void InstallBindings(engine::Container& container) override;

    static void AddAuthoringRules(engine::ComponentRegistry& registry);

    engine::GameObject* Menu() const { return _menu; }
    engine::GameObject* DirectCameraObject() const { return _directCamera; }
    engine::GameObject* FollowCameraObject() const { return _followCamera; }
    engine::GameObject* CameraObject() const { return _camera; }

private:
    template <class T>
    static void BindComponent(engine::Container& container, engine::GameObject* object);
    static void Autofill(BindInstaller& installer, engine::AuthoringContext& context);

    engine::GameObject* _player = nullptr;
    engine::GameObject* _generator = nullptr;
    engine::GameObject* _consumerGenerator = nullptr;
    engine::GameObject* _arrow = nullptr;
    engine::GameObject* _menu = nullptr;
    engine::GameObject* _directCamera = nullptr;
    engine::GameObject* _followCamera = nullptr;
    engine::GameObject* _camera = nullptr;
    engine::GameObject* _quest = nullptr;
};
