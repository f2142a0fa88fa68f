#include "frame/GameComponents.h"
#include "gatherers/HumanGatherer.h"
#include "gatherers/PlayerGatherer.h"
#include "platform/scene/ComponentRegistry.h"

void RegisterGatherersComponents(engine::ComponentRegistry& registry) {
    registry.Register<HumanGatherer>("HumanGatherer");
    registry.Register<PlayerGatherer>("PlayerGatherer");
}
