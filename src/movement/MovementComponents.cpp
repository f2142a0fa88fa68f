/*
 * Ties each movement component class to the string it is registered under, so that the registry
 * knows the class by name.
 */
#include "movement/CollidersTurner.h"
#include "movement/ConsumerMover.h"
#include "movement/DirectCamera.h"
#include "movement/FollowCamera.h"
#include "movement/FollowJoystick.h"
#include "movement/LookAtCamera.h"
#include "movement/MoveTo.h"
#include "movement/MovementGrapgh.h"
#include "movement/NPCMover.h"
#include "movement/Player.h"
#include "movement/PlayerMover.h"
#include "platform/scene/ComponentRegistry.h"

// Each string equals its class name, unusual spellings included. The two are independent, so
// renaming a class leaves the registered name unchanged. BaseMover and BaseJoystick get no entry;
// their derived classes do.
void RegisterMovementComponents(engine::ComponentRegistry& registry) {
    registry.Register<Player>("Player");
    registry.Register<PlayerMover>("PlayerMover");
    registry.Register<FollowJoystick>("FollowJoystick");
    registry.Register<NPCMover>("NPCMover");
    registry.Register<MoveTo>("MoveTo");
    registry.Register<ConsumerMover>("ConsumerMover");
    registry.Register<MovementGrapgh>("MovementGrapgh");
    registry.Register<DirectCamera>("DirectCamera");
    registry.Register<FollowCamera>("FollowCamera");
    registry.Register<LookAtCamera>("LookAtCamera");
    registry.Register<CollidersTurner>("CollidersTurner");
}
