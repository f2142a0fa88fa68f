/*
 * Ties the customer components to the names the registry knows them by, and adds checks on
 * authored levels. Each type goes in under a string that matches its class name. The rules are
 * lambdas that capture nothing and work only on the component and context handed to them, so they
 * depend on nothing that lives in this function.
 */
#include "customers/CarConsumer.h"
#include "customers/CarConsumerGenerator.h"
#include "customers/CarOrderLoader.h"
#include "customers/CarriedBox.h"
#include "customers/ConsumerGenerator.h"
#include "customers/ConsumersQueue.h"
#include "customers/DistributeSystem.h"
#include "customers/IndependentConsumer.h"
#include "customers/IndependentOrderLoader.h"
#include "customers/OrderGenerator.h"
#include "customers/OrderLoader.h"
#include "customers/TableConsumer.h"
#include "customers/TableOrderLoader.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/scene/ComponentRegistry.h"
#include "storages/TableStorage.h"

void RegisterCustomersComponents(engine::ComponentRegistry& registry) {
    registry.Register<CarriedBox>("CarriedBox");
    registry.Register<Consumer>("Consumer");
    registry.Register<IndependentConsumer>("IndependentConsumer");
    registry.Register<ConsumersQueue>("ConsumersQueue");
    registry.Register<ConsumersTradingQueue>("ConsumersTradingQueue");
    registry.Register<NotMovableConsumersQueue>("NotMovableConsumersQueue");
    // BaseConsumerGenerator is absent because its Generate() is pure virtual, so no object of it
    // can be made.
    registry.Register<ConsumerGenerator>("ConsumerGenerator");
    registry.Register<OrderGenerator>("OrderGenerator");
    registry.Register<UnlimitedOrderGenerator>("UnlimitedOrderGenerator");
    registry.Register<OrderGenBigConsumablesOrderGenerator>("OrderGenBigConsumablesOrderGenerator");
    registry.Register<OrderLoader>("OrderLoader");
    registry.Register<IndependentOrderLoader>("IndependentOrderLoader");
    registry.Register<IndependentTableOrderLoader>("IndependentTableOrderLoader");
    registry.Register<TableConsumer>("TableConsumer");
    registry.Register<IndependanteTableConsumer>("IndependanteTableConsumer");
    registry.Register<TableOrderLoader>("TableOrderLoader");
    registry.Register<DistributeSystem>("DistributeSystem");
    // A table with 0 seats would pass the cap rule below unnoticed, since it cannot raise the
    // largest count there.
    registry.AddRule<TableOrderLoader>("a table has seats", [](TableOrderLoader& table, engine::AuthoringContext& context) {
        if (table.Seats() == 0) context.Error("_storage", "a table top without usage positions seats nobody");
    });
    // A table is served only once every seat is taken: a restaurant letting in
    // fewer customers than its largest table seats would leave it waiting.
    registry.AddRule<DistributeSystem>(
        "the customer cap fills the largest table", [](DistributeSystem& system, engine::AuthoringContext& context) {
            // Starts at 0, so a system with no tables, or only null entries, asks nothing of a cap
            // of 0 or more. Tables of 2, null and 4 seats give 4.
            std::int32_t largest = 0;
            for (const TableOrderLoader* table : system.Tables()) {
                if (table) largest = std::max(largest, table->Seats());
            }
            // Looks through the whole scene, since a system holds no link to its generators here;
            // each one that falls short gets its own error.
            for (const auto& object : context.scene().Objects()) {
                for (const ConsumerGenerator* generator : object->GetComponents<ConsumerGenerator>()) {
                    // The starting cap is compared because quest steps can only raise it. With 4
                    // seats and steps listed, a _maxCount of 3 is an error even if a later step
                    // brings 6; a cap of exactly 4 passes.
                    if (generator->StartingCap() < largest)
                        context.Error("_tables", "the customer cap of " + object->Path() + " (" +
                                                     std::to_string(generator->StartingCap()) +
                                                     ") is below the seats of the largest table (" +
                                                     std::to_string(largest) + ")");
                }
            }
        });
    registry.Register<CarConsumer>("CarConsumer");
    registry.Register<CarConsumerGenerator>("CarConsumerGenerator");
    registry.Register<CarOrderLoader>("CarOrderLoader");
    // The car loader's rules are kept with its class, so change them there.
    CarOrderLoader::AddAuthoringRules(registry);
}
