#include "frame/GameComponents.h"
#include "platform/scene/ComponentRegistry.h"
#include "storages/CarLoader.h"
#include "storages/CartStorage.h"
#include "storages/PaymentStorage.h"
#include "storages/ResourceLoader.h"
#include "storages/Storage.h"
#include "storages/TableStorage.h"

void RegisterStoragesComponents(engine::ComponentRegistry& registry) {
    registry.Register<Storage>("Storage");
    registry.Register<ResourceLoader>("ResourceLoader");
    registry.Register<CarLoader>("CarLoader");
    registry.Register<CartStorage>("CartStorage");
    registry.Register<TableStorage>("TableStorage");
    registry.Register<PaymentStorage>("PaymentStorage");
}
