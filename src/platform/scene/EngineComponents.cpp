/*
 * Fills a registry with the engine's component classes, each under the type name that scenes use
 * for it, and adds one authoring rule for navigation boxes. The rule compares the box's size with
 * a limit first and then asks NavFootprintProblem about its corners, reporting through the
 * AuthoringContext.
 */
#include "platform/scene/EngineComponents.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/Animation.h"
#include "platform/animation/Animator.h"
#include "platform/camera/Camera.h"
#include "platform/input/JoystickModel.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Renderer.h"
#include "platform/scene/Tag.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace engine {

void RegisterEngineComponents(ComponentRegistry& registry) {
    // The string is the key a class is created by and the name CopyObject gets back from NameOf,
    // so a class left out of this list cannot be copied by it.
    registry.Register<Renderer>("Renderer");
    registry.Register<Animator>("Animator");
    registry.Register<NavMeshSurface>("NavMeshSurface");
    registry.Register<NavMeshObstacle>("NavMeshObstacle");
    registry.Register<NavMeshAgent>("NavMeshAgent");
    registry.Register<JoystickModel>("JoystickModel");
    registry.Register<SphereCollider>("SphereCollider");
    registry.Register<BoxCollider>("BoxCollider");
    registry.Register<CapsuleCollider>("CapsuleCollider");
    registry.Register<Rigidbody>("Rigidbody");
    registry.Register<Camera>("Camera");
    registry.Register<Tag>("Tag");
    registry.Register<Image>("Image");
    registry.Register<Text>("Text");
    registry.Register<Button>("Button");
    registry.Register<Dropdown>("Dropdown");
    registry.Register<Animation>("Animation");
    registry.Register<ParticleSystem>("ParticleSystem");

    registry.AddRule<NavMeshBox>("a navigation box fits the mesh", [](NavMeshBox& box, AuthoringContext& context) {
        const Vector3 size = box.Size();
        // A size beyond the limit is the field's own error.
        if (std::max({std::fabs(size.x), std::fabs(size.y), std::fabs(size.z)}) > kLargestNavBox) return;
        // An empty text means that the footprint is fine. The error is placed on the size field,
        // while the added words tell the author that the object's scale may be the cause.
        const std::string problem = NavFootprintProblem(box.Corners());
        if (!problem.empty()) context.Error("size", problem + " (its size times the scale of its object)");
    });
}

}  // namespace engine
