#include "frame/GameComponents.h"
#include "platform/scene/ComponentRegistry.h"
#include "presentation/BoxAnimation.h"
#include "presentation/BuildAnimation.h"
#include "presentation/ConsumerGathererView.h"
#include "presentation/MoneyNotification.h"
#include "presentation/PlantAnimation.h"

void RegisterPresentationComponents(engine::ComponentRegistry& registry) {
    registry.Register<MoneyNotification>("MoneyNotification");
    registry.Register<BoxAnimation>("BoxAnimation");
    registry.Register<ConsumerGathererView>("ConsumerGathererView");
    registry.Register<BuildAnimation>("BuildAnimation");
    registry.Register<PlantAnimation>("PlantAnimation");
}
