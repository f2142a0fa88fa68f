#include "customers/CarriedBox.h"
#include "customers/ConsumerGenerator.h"
#include "customers/ConsumersQueue.h"
#include "customers/IndependentConsumer.h"
#include "customers/IndependentOrderLoader.h"
#include "customers/OrderGenerator.h"
#include "customers/OrderLoader.h"
#include "platform/scene/ComponentRegistry.h"

void RegisterCustomersComponents(engine::ComponentRegistry& registry) {
    registry.Register<CarriedBox>("CarriedBox");
    registry.Register<Consumer>("Consumer");
    registry.Register<IndependentConsumer>("IndependentConsumer");
    registry.Register<ConsumersQueue>("ConsumersQueue");
    registry.Register<ConsumersTradingQueue>("ConsumersTradingQueue");
    registry.Register<NotMovableConsumersQueue>("NotMovableConsumersQueue");
    registry.Register<ConsumerGenerator>("ConsumerGenerator");
    registry.Register<OrderGenerator>("OrderGenerator");
    registry.Register<UnlimitedOrderGenerator>("UnlimitedOrderGenerator");
    registry.Register<OrderGenBigConsumablesOrderGenerator>("OrderGenBigConsumablesOrderGenerator");
    registry.Register<OrderLoader>("OrderLoader");
    registry.Register<IndependentOrderLoader>("IndependentOrderLoader");
    registry.Register<IndependentTableOrderLoader>("IndependentTableOrderLoader");
}
