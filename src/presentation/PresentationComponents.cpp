#include "frame/GameComponents.h"
#include "platform/scene/ComponentRegistry.h"
#include "presentation/MoneyNotification.h"

void RegisterPresentationComponents(engine::ComponentRegistry& registry) {
    registry.Register<MoneyNotification>("MoneyNotification");
}
