
/*
 * Enters the storage components into a registry, each under a string equal to its class name.
 * Plain storages, loaders, the cash counter and the bin are registered as they are. Shelves go
 * through a small template that also adds the layout rule of their common base, which finds a
 * shelf's slots and helper storages.
 */
#include <string>

#include "platform/scene/ComponentRegistry.h"
#include "storages/CarLoader.h"
#include "storages/CashTableStorage.h"
#include "storages/CartStorage.h"
#include "storages/MoneyStorage.h"
#include "storages/PartCashTableStorage.h"
#include "storages/PaymentStorage.h"
#include "storages/ResourceLoader.h"
#include "storages/ShelfStorages.h"
#include "storages/Storage.h"
#include "storages/TableStorage.h"
#include "storages/Trashcan.h"
#include "storages/TrashcanAnimation.h"

namespace {

// Shelf::Carried, inherited from ShelfStorage, leads back to the base the shelf was built on. Each
// item class makes a separate base with its own ApplyLayout, so the rule has to be added once per
// kind; BreadShelfStorage gets "shelf layout of BreadShelfStorage".
template <class Shelf>
void RegisterShelf(engine::ComponentRegistry& registry, const char* name) {
    using Base = ShelfStorage<typename Shelf::Carried>;
    registry.Register<Shelf>(name);
    registry.AddRule<Base>(std::string("shelf layout of ") + name, &Base::ApplyLayout);
}

}  // namespace

void RegisterStoragesComponents(engine::ComponentRegistry& registry) {
    registry.Register<Storage>("Storage");
    registry.Register<ResourceLoader>("ResourceLoader");
    registry.Register<CarLoader>("CarLoader");
    registry.Register<CartStorage>("CartStorage");
    registry.Register<TableStorage>("TableStorage");
    registry.Register<PaymentStorage>("PaymentStorage");
    // A new kind of shelf belongs here too. With a bare Register call its layout rule would be
    // missing, and a shelf whose _storage and _loader stay null ignores whoever walks up, because
    // ListFor finds no list for them.
    RegisterShelf<BreadShelfStorage>(registry, "BreadShelfStorage");
    RegisterShelf<CheesePizzaShelfStorage>(registry, "CheesePizzaShelfStorage");
    RegisterShelf<CheeseShelfStorage>(registry, "CheeseShelfStorage");
    RegisterShelf<CoffeeBeansShelfStorage>(registry, "CoffeeBeansShelfStorage");
    RegisterShelf<CoffeeShelfStorage>(registry, "CoffeeShelfStorage");
    RegisterShelf<CornShelfStorage>(registry, "CornShelfStorage");
    RegisterShelf<EggShelfStorage>(registry, "EggShelfStorage");
    RegisterShelf<FlourShelfStorage>(registry, "FlourShelfStorage");
    RegisterShelf<JamShelfStorage>(registry, "JamShelfStorage");
    RegisterShelf<KetchupShelfStorage>(registry, "KetchupShelfStorage");
    RegisterShelf<MilkShelfStorage>(registry, "MilkShelfStorage");
    RegisterShelf<MushroomPizzaShelfStorage>(registry, "MushroomPizzaShelfStorage");
    RegisterShelf<MushroomShelfStorage>(registry, "MushroomShelfStorage");
    RegisterShelf<PizzaShelfStorage>(registry, "PizzaShelfStorage");
    RegisterShelf<StrawberryShelfStorage>(registry, "StrawberryShelfStorage");
    RegisterShelf<TomatoPizzaShelfStorage>(registry, "TomatoPizzaShelfStorage");
    RegisterShelf<TomatoShelfStorage>(registry, "TomatoShelfStorage");
    RegisterShelf<WheatShelfStorage>(registry, "WheatShelfStorage");
    RegisterShelf<YougurtShelfStorage>(registry, "YougurtShelfStorage");
    registry.Register<PartCashTableStorage>("PartCashTableStorage");
    registry.Register<CashTableStorage>("CashTableStorage");
    registry.Register<MoneyStorage>("MoneyStorage");
    registry.Register<Trashcan>("Trashcan");
    registry.Register<TrashcanAnimation>("TrashcanAnimation");
}
