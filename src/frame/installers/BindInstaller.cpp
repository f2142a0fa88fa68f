/*
 * Fills a level's container from the scene objects held in its fields, and supplies the authoring
 * rule that finds the menu and the cameras by name. The rule writes the same fields that
 * InstallBindings later reads, so an autofilled object is bound just like one set in the scene.
 * Bindings depend on the component found on each object, not on the field alone.
 */
#include "frame/installers/BindInstaller.h"

#include "items/AvailableConsumables.h"
#include "customers/AvailableOrderLoaders.h"
#include "customers/AvailableShelfs.h"
#include "customers/ConsumerGenerator.h"
#include "customers/OrderGenerator.h"
#include "movement/DirectCamera.h"
#include "movement/FollowCamera.h"
#include "movement/Player.h"
#include "platform/camera/Camera.h"
#include "platform/container/Container.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldVisitor.h"
#include "presentation/UIMenu.h"
#include "progression/GroundArrowTutorPointer.h"
#include "progression/Quest.h"

void BindInstaller::Fields(engine::FieldVisitor& v) {
    v.Field("_player", _player);
    v.Field("_generator", _generator);
    v.Field("_consumerGenerator", _consumerGenerator);
    v.Field("_arrow", _arrow);
    v.Field("_menu", _menu);
    v.Field("_directCamera", _directCamera);
    v.Field("_followCamera", _followCamera);
    v.Field("_camera", _camera);
    v.Field("_quest", _quest);
}

// T can't be deduced from the arguments, so each call names it. That is what lets several fields
// hold the same object and still bind different components of it. An unset field is skipped
// without an error.
template <class T>
void BindInstaller::BindComponent(engine::Container& container, engine::GameObject* object) {
    if (!object) return;
    if (T* component = object->GetComponent<T>()) container.BindInstance(*component);
}

void BindInstaller::InstallBindings(engine::Container& container) {
    BindComponent<Player>(container, _player);
    BindComponent<OrderGenerator>(container, _generator);
    BindComponent<ConsumerGenerator>(container, _consumerGenerator);
    BindComponent<GroundArrowTutorPointer>(container, _arrow);
    BindComponent<UIMenu>(container, _menu);
    BindComponent<DirectCamera>(container, _directCamera);
    BindComponent<FollowCamera>(container, _followCamera);
    BindComponent<Quest>(container, _quest);
    BindComponent<engine::Camera>(container, _camera);
    container.BindSingle<AvailableConsumables>();
    container.BindSingle<AvailableShelfs>();
    container.BindSingle<AvailableOrderLoaders>();
}

void BindInstaller::AddAuthoringRules(engine::ComponentRegistry& registry) {
    registry.AddRule<BindInstaller>("menu and cameras filled from \"UI\" and \"Main Camera\"", &BindInstaller::Autofill);
}

void BindInstaller::Autofill(BindInstaller& installer, engine::AuthoringContext& context) {
    // An installer at the root of the scene has no parent to search, so its menu stays as set.
    if (engine::Transform* parent = context.gameObject().transform().Parent()) {
        if (engine::Transform* ui = parent->Find("UI")) installer._menu = &ui->gameObject();
    }
    for (const auto& object : context.scene().Objects()) {
        // Inactive cameras are passed over, including those switched off through a parent; the
        // search ends at the first match.
        if (object->Name() != "Main Camera" || !object->ActiveInHierarchy()) continue;
        // One object fills all three fields; InstallBindings then takes the DirectCamera, the
        // FollowCamera and the engine::Camera from it, as far as it carries them.
        installer._directCamera = object.get();
        installer._followCamera = object.get();
        installer._camera = object.get();
        return;
    }
}
