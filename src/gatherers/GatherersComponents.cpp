/*
 * Binds the gatherer component classes to string names in the registry it is handed, so that each
 * can be looked up by name.
 */
#include "gatherers/AssistantGatherer.h"
#include "gatherers/CarGatherer.h"
#include "gatherers/ConsumerGatherer.h"
#include "gatherers/HumanGatherer.h"
#include "gatherers/IndependentConsumerGatherer.h"
#include "gatherers/PlayerGatherer.h"
#include "gatherers/TableConsumerGatherer.h"
#include "gatherers/ThiefGatherer.h"
#include "gatherers/WaiterGatherer.h"
#include "platform/scene/ComponentRegistry.h"

// Each entry covers one concrete class. ThiefGatherer derives from AssistantGatherer and still
// needs its own line, and a changed string changes the name the class is known by.
void RegisterGatherersComponents(engine::ComponentRegistry& registry) {
    registry.Register<HumanGatherer>("HumanGatherer");
    registry.Register<PlayerGatherer>("PlayerGatherer");
    registry.Register<AssistantGatherer>("AssistantGatherer");
    registry.Register<WaiterGatherer>("WaiterGatherer");
    registry.Register<ThiefGatherer>("ThiefGatherer");
    registry.Register<ConsumerGatherer>("ConsumerGatherer");
    registry.Register<IndependentConsumerGatherer>("IndependentConsumerGatherer");
    registry.Register<TableConsumerGatherer>("TableConsumerGatherer");
    registry.Register<CarGatherer>("CarGatherer");
}
